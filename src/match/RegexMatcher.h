#pragma once

#include "match/RegexLiteral.h"
#include "match/TextFinder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

// Where a match lies, counted in bytes from the start of the span searched.
struct RegexMatch {
    std::size_t start = 0;
    std::size_t length = 0;
};

// A regular expression in RE2's syntax, matched line by line: "^" and "$" match at the start
// and end of every line, "." and every class leave the line feed out, and no match spans one.
// A line that is valid UTF-8 is matched as UTF-8, any other line as Latin-1 (each byte one
// character), so results never depend on where a file was cut into chunks. Ignoring case
// follows RE2's rule (Unicode's simple case folding). The literal every match contains, when
// the pattern has one, is found first; the expression then runs only on the lines that hold it.
// One matcher per thread: find() keeps scratch buffers.
class RegexMatcher {
public:
    RegexMatcher(std::string_view pattern, LetterCase letterCase);
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    bool isValid() const { return errorText.empty(); }
    // RE2's own words and the part of the pattern they name: "missing ): (abc".
    const std::string& error() const { return errorText; }

    // The first match in a span of whole lines: from the start of a line to the end of a line
    // (before its line feed, or the end of the file), with the line feeds between them.
    std::optional<RegexMatch> find(const char* begin, const char* end);
    // Every match of one line, given without its line feed, in order and not overlapping.
    void matchesInLine(const char* begin, const char* end, std::vector<RegexMatch>& matches);

private:
    std::optional<RegexMatch> findAfterLiteral(const char* begin, const char* end);
    std::optional<RegexMatch> findInLines(const char* begin, const char* end);
    std::optional<RegexMatch> findEachLine(const char* begin, const char* end);
    std::optional<RegexMatch> findInLine(const char* begin, const char* end);
    std::optional<RegexMatch> match(std::string_view text) const;
    void widen(const char* begin, const char* end);
    RegexMatch inLineBytes(RegexMatch inWidened) const;

    std::unique_ptr<re2::RE2> expression;
    std::string errorText;
    RegexLiteral literal;
    std::string literalText; // folded to upper case when the literal ignores case
    TextFinder finder;
    std::string folded;  // the span folded to upper case, for a literal that ignores case
    std::string widened; // a Latin-1 line as UTF-8
};
