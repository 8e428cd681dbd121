#pragma once

#include <string>
#include <string_view>

// A piece of plain text that every match of a pattern (RE2's syntax) contains, read from the
// pattern's text: the longest run of ASCII literals outside groups, classes and repetitions
// that may drop it. Empty when the pattern has no such run, or an alternation at its top that
// would let a match do without it. A search finds it first and runs the expression only on the
// lines that hold it.
struct RegexLiteral {
    std::string text;
    // Matched whatever the case of a-z, when the pattern ignores case (the search's rule, or a
    // leading "(?i)"). The letters k and s then never join a literal: RE2 folds them with the
    // Kelvin sign and the long s.
    bool ignoresCase = false;
    // The pattern names "\C", RE2's any byte, which can match a line feed: its expression has
    // to be run on one line at a time.
    bool matchesAnyByte = false;
    // The pattern names "\A" or "\z", or turns "(?m)" off: run over several lines at once, RE2
    // would anchor them at the ends of what it is given instead of each line's, so it too is
    // run on one line at a time.
    bool anchorsAtTextEnds = false;

    static RegexLiteral of(std::string_view pattern, bool ignoreCase);
};
