#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of one hit line as grep -H -n writes it: "PATH:LINE:TEXT" for a hit and
// "PATH-LINE-TEXT" for a line of context, each ended by a line feed, a zero byte after PATH
// instead of the first separator when asked, and "--" before a line that starts a group when
// context is asked for. Which group start needs its "--" is the caller's to say: never before
// the first line written.
class HitFormat {
public:
    HitFormat(bool zeroAfterPath, bool groups)
        : zeroAfterPath(zeroAfterPath)
        , groups(groups)
    {
    }

    bool writesGroups() const { return groups; }
    // Appends the line; separated asks for the "--" before a group's first line.
    void append(std::string& out, std::string_view path, std::uint64_t number, std::string_view text,
        bool isContext, bool separated) const;

    static constexpr std::string_view GroupSeparator = "--\n";

private:
    bool zeroAfterPath;
    bool groups;
};
