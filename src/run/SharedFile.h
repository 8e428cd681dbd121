#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <utility>

// A big file whose ranges several workers search at once. The worker that ends the last range
// counts the file, so it counts once: as found when a range found the text, and not at all
// when the run was cancelled before every range was searched.
struct SharedFile {
    explicit SharedFile(std::string path)
        : path(std::move(path))
    {
    }

    const std::string path;
    // Where scanning threads have descriptor tables of their own, a range is handed on without
    // a descriptor and its worker opens the file again: the same file only when these match.
    dev_t device = 0;
    ino_t inode = 0;
    std::atomic<int> rangesLeft{1};
    std::atomic<bool> found{false};
    std::atomic<bool> cutShort{false};
    std::atomic<bool> notReopened{false}; // reported once
};
