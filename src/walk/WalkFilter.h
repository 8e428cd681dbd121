#pragma once

#include "base/DirStr.h"
#include "match/MaskMatcher.h"
#include "walk/DirListing.h"
#include "walk/Exclusions.h"
#include "walk/IgnoreScope.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a walk leaves out of a directory's listing: hidden folders and files (unless searched),
// folders and files whose own name matches an exclude mask, and those its .gitignore and
// .ignore files ignore. A walk with a filter lists hidden names for it to judge and count. Both walkers ask it at
// one point, right after a directory is listed, so a folder left out is never opened. It is
// shared by the threads of a walk: the masks never change, the counters are atomic, and a
// scope is made by the thread that lists its directory.
class WalkFilter {
public:
    WalkFilter(std::string_view excludeFolders, std::string_view excludeFiles, bool followGitignore,
        bool searchHidden = false);

    // Leaves out only hidden names and counts nothing else: the walks then skip it and drop
    // hidden names uncounted, as without options.
    bool isEmpty() const
    {
        return folderMasks.empty() && fileMasks.empty() && !followGitignore && !searchHidden;
    }

    // The scope the start of a walk (absolute, ending in "/") is listed under.
    IgnoreScope::Pointer startScope(const DirStr& start) const;
    // The scope of a directory open as directory, listed under parent's.
    IgnoreScope::Pointer scopeOf(const IgnoreScope::Pointer& parent, int directory, const DirStr& path) const;

    // Drops from the listing of the directory at path what the search leaves out, and the files
    // the walk's own mask does not match; counts what the options left out. Folders are judged
    // only when the walk enters them.
    void sift(DirListing& listing, const IgnoreScope::Pointer& scope, const DirStr& path, const MaskMatcher& walkMask,
        bool entersFolders);

    // folders, files, ignored and hidden; the scanner counts the rest.
    Exclusions counts() const;
    // The files of ignore rules left unread for their size since the last call, each once in
    // the filter's life; called on any thread.
    std::vector<IgnoreFiles::Skipped> takeSkipped() const;

private:
    static std::vector<MaskMatcher> matchers(std::string_view maskText, bool ofFolders);
    static bool anyMatches(const std::vector<MaskMatcher>& masks, std::string_view name);

    std::vector<MaskMatcher> folderMasks;
    std::vector<MaskMatcher> fileMasks;
    bool followGitignore;
    bool searchHidden;
    std::unique_ptr<const IgnoreFiles> ignoreFiles; // with followGitignore
    std::atomic<std::uint64_t> folders{0};
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> ignored{0};
    std::atomic<std::uint64_t> hidden{0};
};
