#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rules of one .gitignore (or .ignore, or info/exclude) file, compiled once when the file
// is read, by git's rules: "#" starts a comment, blanks at a line's end go unless escaped by
// "\", "!" negates, a trailing "/" matches directories only, a "/" at the start or inside
// anchors the pattern to the file's own directory (otherwise it matches a name at any depth
// below), the patterns follow wildMatch, and the last rule that matches decides. Lines may end
// in CRLF; a UTF-8 byte order mark at the start is skipped.
class IgnoreRules {
public:
    enum class Verdict { Unmatched, Ignored, Kept };

    static IgnoreRules parse(std::string_view text);

    bool empty() const { return rules.empty(); }
    // relativePath is the path from the file's directory, ending in name.
    Verdict judge(std::string_view relativePath, std::string_view name, bool isDirectory) const;

private:
    // Most rules are a plain name or "*.ext"; those skip wildMatch.
    enum class Shape { Literal, Suffix, Pattern };
    struct Rule {
        std::string pattern; // for Suffix without its "*"
        Shape shape = Shape::Pattern;
        bool negated = false;
        bool directoryOnly = false;
        bool anchored = false; // matched against the relative path, not the name
        // For Pattern: plain text every match starts with, ends with, and holds, so that most
        // names are turned down without wildMatch.
        std::string head;
        std::string tail;
        std::string inside;
    };

    static bool isPlain(std::string_view text);
    static void findPlainRuns(Rule& rule);
    void add(std::string_view line);
    static bool matches(const Rule& rule, std::string_view subject);

    std::vector<Rule> rules;
};
