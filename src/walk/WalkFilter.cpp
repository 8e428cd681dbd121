/*
 * Judges a directory's entries against the hidden rule, the exclude masks and the ignore scope,
 * and counts what it drops. The constructor compiles the mask texts once; a walk then takes a
 * scope from startScope, derives one per directory through scopeOf, and hands it to sift with the
 * listing. Without followGitignore the scopes are null, which switches off the ignore test in
 * sift.
 */
#include "walk/WalkFilter.h"

#include "match/MaskList.h"

WalkFilter::WalkFilter(std::string_view excludeFolders, std::string_view excludeFiles, bool followGitignore,
    bool searchHidden)
    : folderMasks(matchers(excludeFolders, true))
    , fileMasks(matchers(excludeFiles, false))
    , followGitignore(followGitignore)
    , searchHidden(searchHidden)
    , ignoreFiles(followGitignore ? std::make_unique<const IgnoreFiles>() : nullptr)
{
}

// An empty mask matches nothing, so "a;;b" and a trailing ";" cost nothing.
std::vector<MaskMatcher> WalkFilter::matchers(std::string_view maskText, bool ofFolders)
{
    std::vector<MaskMatcher> masks;
    if (maskText.empty())
        return masks;
    for (const std::string& mask : splitMaskText(maskText)) {
        const std::string_view matched = ofFolders ? folderMask(mask) : std::string_view(mask);
        if (!matched.empty())
            masks.emplace_back(matched);
    }
    return masks;
}

bool WalkFilter::anyMatches(const std::vector<MaskMatcher>& masks, std::string_view name)
{
    for (const MaskMatcher& mask : masks) {
        if (mask.matches(name))
            return true;
    }
    return false;
}

IgnoreScope::Pointer WalkFilter::startScope(const DirStr& start) const
{
    return followGitignore ? IgnoreScope::above(start, *ignoreFiles) : nullptr;
}

IgnoreScope::Pointer WalkFilter::scopeOf(const IgnoreScope::Pointer& parent, int directory, const DirStr& path) const
{
    return followGitignore ? IgnoreScope::below(parent, directory, path, *ignoreFiles) : nullptr;
}

// The tests run in a fixed order and the first that applies decides, so an entry is counted under
// one reason at most: a hidden file that also matches an exclude mask counts as hidden only.
void WalkFilter::sift(DirListing& listing, const IgnoreScope::Pointer& scope, const DirStr& path,
    const MaskMatcher& walkMask, bool entersFolders)
{
    std::string fullPath = path;
    // Local totals, so that the counters shared between threads are touched once per listing
    // instead of once per entry.
    std::uint64_t leftFolders = 0;
    std::uint64_t leftFiles = 0;
    std::uint64_t leftIgnored = 0;
    std::uint64_t leftHidden = 0;
    listing.keepOnly([&](const DirListing::Entry& entry) {
        const bool isDirectory = entry.kind == DirListing::EntryKind::Directory;
        // Counted only where it would have been searched: a folder entered, a file the mask matches.
        if (!searchHidden && entry.name.front() == '.') {
            // With the walk mask "*.cpp", ".a.cpp" is dropped and counted, while ".a.txt" is
            // dropped uncounted.
            leftHidden += (isDirectory ? entersFolders : walkMask.matches(entry.name)) ? 1 : 0;
            return false;
        }
        if (isDirectory && !entersFolders)
            return true;
        if (isDirectory ? anyMatches(folderMasks, entry.name) : !walkMask.matches(entry.name)) {
            // Adds 0 for a file: one that the walk's own mask misses was not left out by an
            // option.
            leftFolders += isDirectory ? 1 : 0;
            return false;
        }
        if (!isDirectory && anyMatches(fileMasks, entry.name)) {
            ++leftFiles;
            return false;
        }
        if (scope) {
            // Cuts back to the directory prefix and reuses the buffer: with path "/s/a/" it
            // shrinks to 5 characters, then becomes "/s/a/b.o" for the entry "b.o".
            fullPath.resize(path.size());
            fullPath.append(entry.name);
            if (scope->ignores(fullPath, path.size(), isDirectory)) {
                ++leftIgnored;
                return false;
            }
        }
        return true;
    });
    folders.fetch_add(leftFolders, std::memory_order_relaxed);
    files.fetch_add(leftFiles, std::memory_order_relaxed);
    ignored.fetch_add(leftIgnored, std::memory_order_relaxed);
    hidden.fetch_add(leftHidden, std::memory_order_relaxed);
}

// The four loads are separate and relaxed, so while other threads still sift, the numbers may come
// from different moments.
Exclusions WalkFilter::counts() const
{
    Exclusions counted;
    counted.folders = folders.load(std::memory_order_relaxed);
    counted.files = files.load(std::memory_order_relaxed);
    counted.ignored = ignored.load(std::memory_order_relaxed);
    counted.hidden = hidden.load(std::memory_order_relaxed);
    return counted;
}

std::vector<IgnoreFiles::Skipped> WalkFilter::takeSkipped() const
{
    return ignoreFiles ? ignoreFiles->takeSkipped() : std::vector<IgnoreFiles::Skipped>();
}
