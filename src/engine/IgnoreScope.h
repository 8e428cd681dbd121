#pragma once

#include "engine/IgnoreRules.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ignore rules in effect in one directory of a walk: those of its own .ignore and
// .gitignore files, then those of each directory above up to the repository's root, then the
// repository's .git/info/exclude. The deeper file wins, and in one directory .ignore wins over
// .gitignore. A scope never changes once made, so the threads of a walk share it; a directory
// without files of its own shares its parent's.
class IgnoreScope {
public:
    using Pointer = std::shared_ptr<const IgnoreScope>;

    // The scope above the start of a walk (absolute, ending in "/"): info/exclude of the git
    // repository that holds it, and the files of the directories from the repository's root
    // down to the start's parent. Null outside a repository.
    static Pointer above(const std::string& start);
    // The scope of a directory open as directory, at path (ending in "/"), below parent's.
    static Pointer below(Pointer parent, int directory, const std::string& path);

    // path is a path below the directory of every file of the scope; the name starts at
    // nameStart.
    bool ignores(std::string_view path, std::size_t nameStart, bool isDirectory) const;

private:
    IgnoreScope(Pointer parent, std::size_t baseLength, std::vector<IgnoreRules> files);
    static Pointer withFiles(Pointer parent, std::size_t baseLength, std::vector<IgnoreRules> files);

    Pointer parent;
    std::size_t baseLength;         // the length of the path of the files' directory, with its "/"
    std::vector<IgnoreRules> files; // the one that wins first
};
