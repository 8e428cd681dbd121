#pragma once

#include "walk/IgnoreFiles.h"
#include "walk/IgnoreRules.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ignore rules in effect in one directory of a walk, by git's rules and ripgrep's for
// .ignore: a directory's own .ignore and .gitignore files, then those of each directory above;
// the deeper file wins, and in one directory .ignore wins over .gitignore. The git rules hold
// inside a repository only, and stop at its root: there come its .git/info/exclude, then the
// user's excludes (core.excludesFile), and the rules of an outer repository do not reach into
// a repository nested in it. Outside a repository no .gitignore is read. The .ignore files
// hold everywhere, up to the root of the file system.
//
// A scope never changes once made, so the threads of a walk share it; a directory without
// files of its own shares its parent's.
class IgnoreScope {
public:
    using Pointer = std::shared_ptr<const IgnoreScope>;

    // The scope above the start of a walk (absolute, ending in "/"): that of the directories
    // from the root of the file system down to the start's parent. Null when none has rules
    // and none is a repository.
    static Pointer above(const std::string& start, const IgnoreFiles& files);
    // The scope of a directory open as directory, at path (ending in "/"), below parent's.
    static Pointer below(Pointer parent, int directory, const std::string& path, const IgnoreFiles& files);

    // path is a path below the directory of every file of the scope; the name starts at
    // nameStart.
    bool ignores(std::string_view path, std::size_t nameStart, bool isDirectory) const;

private:
    struct File {
        std::shared_ptr<const IgnoreRules> rules;
        bool fromGit = false; // a git file: only for the paths of its own repository
    };

    IgnoreScope(Pointer parent, std::size_t baseLength, std::vector<File> files, bool inRepository,
        bool repositoryRoot);

    Pointer parent;
    std::size_t baseLength;  // the length of the path of the files' directory, with its "/"
    std::vector<File> files; // the one that wins first
    bool inRepository;       // the directory is in a repository: its .gitignore counts
    bool repositoryRoot;     // the git files of the scopes above do not hold here
};
