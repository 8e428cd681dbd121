#pragma once

#include "base/FileDescriptor.h"

#include <string>
#include <string_view>

// Opens the directories of a walk again on a thread with a descriptor table of its own, where
// the walk's descriptors mean nothing: each by its path beneath the walk's start, no link
// followed on the way, so it reaches the directory the walk listed (or none). The directory
// opened last is kept, and one below it is opened from there: a thread that takes the levels of
// a deep tree one after another looks each name up once. Belongs to one thread, which must
// also destroy it.
class DirectoryReopener {
public:
    // start is the walk's start directory, absolute and without a final "/" (but "/" itself).
    explicit DirectoryReopener(std::string start);
    DirectoryReopener(const DirectoryReopener&) = delete;
    DirectoryReopener& operator=(const DirectoryReopener&) = delete;

    // Whether the kernel opens paths without links (openat2), on which this depends.
    static bool isAvailable();

    // A descriptor of directory (a path beneath the start, ending in "/"), valid until the next
    // call; -1 when it cannot be opened.
    int open(std::string_view directory);

private:
    int openBeneath(int base, std::string_view relative) const;

    const std::string start;
    FileDescriptor startDescriptor;
    bool startTried = false;
    std::string lastPath; // ends in "/"
    FileDescriptor lastDescriptor;
};
