#pragma once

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
    std::atomic<int> rangesLeft{1};
    std::atomic<bool> found{false};
    std::atomic<bool> cutShort{false};
};
