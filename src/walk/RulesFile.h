#pragma once

#include <cstddef>
#include <string>

// Reads a file the ignore rules come from, with git's caps on its size, so that a huge file
// costs neither the memory nor the time to read it: git leaves out a file of patterns of
// 100 MiB or more (and warns), and refuses a .git file of more than 1 MiB, which holds one
// line. Only a regular file is read; a file of the tree is not followed through a link,
// since git will not follow one.
class RulesFile {
public:
    static constexpr std::size_t LargestPatternFile = 100 * 1024 * 1024 - 1;
    static constexpr std::size_t LargestGitFile = 1024 * 1024;

    enum class Outcome {
        Read,
        Unread,
        TooLarge
    };
    enum class Links {
        Followed,
        NotFollowed
    };

    // name relative to directory (a descriptor, or AT_FDCWD for an absolute name). Anything
    // but Read leaves text empty: a file missing or unreadable holds no rules, as in git.
    static Outcome read(int directory, const std::string& name, Links links, std::size_t largest, std::string& text);
    // The first line without its line end, empty when there is none.
    static Outcome firstLine(int directory, const std::string& name, std::string& line);
};
