#pragma once

#include "support/TemporaryDirectory.h"

#include <string>
#include <string_view>
#include <vector>

class TRunDirs;
class WalkFilter;

enum class Subdirs {
    Included,
    Excluded
};

// A temporary directory tree for walk tests, removed again at destruction, and the events a
// walk over it must give, worked out independently with a recursive readdir.
class WalkTree {
public:
    WalkTree();

    // The tree's root, without a trailing "/".
    const std::string& root() const { return Root; }
    // root() + "/" + relative, so "" gives root() + "/".
    std::string path(std::string_view relative) const;

    void makeDir(std::string_view relative) const;
    // Creates missing parent directories too.
    void makeFile(std::string_view relative, std::string_view content = "") const;

    // The visible names of a directory in the order readdir returns them.
    std::vector<std::string> listing(std::string_view relative) const;

    // "D <dir>/" for each directory entered and "F <path>" for each reported file, in walk
    // order, for a walk of the directory (relative to the root) with a name mask.
    std::vector<std::string> expectedEvents(
        std::string_view relative, std::string_view mask,
        Subdirs subdirs = Subdirs::Included) const;

private:
    void addExpected(const std::string& dir, std::string_view mask, Subdirs subdirs,
        std::vector<std::string>& events) const;

    TemporaryDirectory Scratch{"walk"};
    std::string Root;
};

// Records a walker's events in the form of WalkTree::expectedEvents.
void recordEvents(TRunDirs& walker, std::vector<std::string>& events);

// The files a walk of the directory (relative to the tree's root) lists through a filter,
// relative to the root and sorted.
std::vector<std::string> walkedFiles(const WalkTree& tree, std::string_view relative, WalkFilter& filter);
