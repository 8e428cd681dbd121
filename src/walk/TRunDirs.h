#pragma once

#include "base/DirStr.h"
#include "match/MaskMatcher.h"
#include "walk/DirListing.h"
#include "walk/DirectoryChain.h"
#include "walk/TBigStack.h"
#include "walk/TSearchRec.h"
#include "walk/TShortStack.h"
#include "walk/WalkFilter.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TFoundFileEvent = std::function<void(const std::string& FileName, const TSearchRec& SR)>;
using TFoundDirEvent = std::function<void(const std::string& DirName)>;

// Walks a directory tree for one file mask, depth-first in pre-order: each directory is
// reported, then its matching regular files in listing order, then each subdirectory in
// listing order with its whole subtree. Hidden entries, symbolic links and anything that is
// neither a regular file nor a directory are neither reported nor entered, and so is a mount
// of a pseudo file system (proc, sysfs, ...) met on the way; the start directory and its own
// file system are searched whatever they are, since the user chose them. The pending subdirectories wait in DirStack, so the call stack does not grow
// with the depth of the tree; each directory is opened relative to its parent, so neither the
// depth nor the length of a path has a limit.
class TRunDirs {
public:
    TRunDirs();
    virtual ~TRunDirs();
    TRunDirs(const TRunDirs&) = delete;
    TRunDirs& operator=(const TRunDirs&) = delete;

    // Mask is a name mask, optionally behind a directory part that is relative to StartDir (or
    // absolute). Throws std::system_error, before any event, when StartDir cannot be opened
    // for reading. Does not change the process's current directory.
    void Run(std::string_view Mask, std::string_view StartDir);

    TFoundFileEvent OnFoundFile;
    TFoundDirEvent OnProcessDir;
    // Lets the owner's pending work run; called after every reported file and every
    // directory, so a handler run from it can cancel the walk also where no file matches. The
    // owner limits how often the work actually runs.
    std::function<void()> processMessages;
    // After OnProcessDir of a directory that could not be opened (error), though it had not
    // gone, so that nothing in it was reported.
    std::function<void(const std::string& DirName, int error)> dirNotOpened;
    // Leaves folders and files out of the walk; null leaves nothing out. Outlives Run.
    WalkFilter* filter = nullptr;
    // The directories below the start kept open (DirectoryChain::setDescriptorBudget).
    void setDescriptorBudget(int limit) { directories.setDescriptorBudget(limit); }

    // The directory being processed, or the last one processed; ends in "/".
    const std::string& CurDir() const { return FCurDir; }

protected:
    virtual void FoundFile(const std::string& FileName, const TSearchRec& SR);
    // SearchPath is CurDir followed by the name mask.
    virtual void ProcessDir(const std::string& SearchPath);
    void NewLevel();

    bool FCancelSearch = false;
    bool FIterateSubDirs = true;

private:
    void walkFrom(std::string_view Mask, const std::string& StartDir);
    void siftListing(int directory);

    std::string NameMask;
    DirStr FCurDir;
    TBigStack DirStack;
    TShortStack SubDirQueue;
    DirectoryChain directories; // open from the start directory down to CurDir
    MaskMatcher matcher{""};
    DirListing listing;  // the directory ProcessDir read last; its subdirectories are queued from it
    TSearchRec foundRec; // reused for every file, so reporting one allocates nothing
    std::string searchPath;
    // With a filter: the ignore scope of each level from the walk's first directory down to CurDir.
    IgnoreScope::Pointer aboveFirst;
    std::vector<IgnoreScope::Pointer> scopes;
    std::size_t firstDepth = 0;
};
