#pragma once

#include "walk/WildMatch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules of one .gitignore (or .ignore, or info/exclude) file, compiled once when the file
// is read, by git's rules: "#" starts a comment, blanks at a line's end go unless escaped by
// "\", "!" negates, a trailing "/" matches directories only, a "/" at the start or inside
// anchors the pattern to the file's own directory (otherwise it matches a name at any depth
// below), the patterns follow WildMatch, and the last rule that matches decides. Lines may end
// in CRLF; a UTF-8 byte order mark at the start is skipped; a zero byte ends a line's pattern,
// as in git, which reads each line as a C string. The text must be shorter than 4 GB.
class IgnoreRules {
public:
    enum class Verdict {
        Unmatched,
        Ignored,
        Kept
    };

    static IgnoreRules parse(std::string_view text);

    bool empty() const { return rules.empty(); }
    // relativePath is the path from the file's directory, ending in name.
    Verdict judge(std::string_view relativePath, std::string_view name, bool isDirectory) const;

private:
    // Most rules are a plain name or "*.ext"; those skip WildMatch.
    enum class Shape : std::uint8_t {
        Literal,
        Suffix,
        Pattern
    };
    // Kept small, since a file may hold millions of rules: the text lies in patternText.
    struct Rule {
        std::uint32_t start = 0; // of the pattern in patternText; for Suffix without its "*"
        std::uint32_t length = 0;
        std::uint32_t wildcard = 0; // for Pattern, into wildcards
        Shape shape = Shape::Pattern;
        bool negated = false;
        bool directoryOnly = false;
        bool anchored = false; // matched against the relative path, not the name
    };
    // A pattern compiled, and the plain text every match starts with (head), ends with (tail)
    // and holds (inside, from insideStart of the pattern), so that most names are turned down
    // without a match.
    struct Wildcard {
        explicit Wildcard(std::string_view pattern)
            : match(pattern) {}
        WildMatch match;
        std::uint32_t headLength = 0;
        std::uint32_t tailLength = 0;
        std::uint32_t insideStart = 0;
        std::uint32_t insideLength = 0;
    };

    static bool isPlain(std::string_view text);
    static void findPlainRuns(Wildcard& wildcard, std::string_view pattern);
    void add(std::string_view line);
    std::string_view patternOf(const Rule& rule) const { return std::string_view(patternText).substr(rule.start, rule.length); }
    bool matches(const Rule& rule, std::string_view subject) const;

    std::string patternText;
    std::vector<Rule> rules;
    std::vector<Wildcard> wildcards;
};
