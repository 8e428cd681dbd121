#pragma once

#include "match/OccurrenceTest.h"
#include "match/RegexMatcher.h"
#include "scan/TextPlace.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One line the hit finder reports: a hit, or a line of context around one.
struct HitLine {
    std::uint64_t number = 0; // from 1
    std::string_view text;    // the line's bytes, without its line feed
    bool isContext = false;   // holds no occurrence
    bool startsGroup = false; // the line before it was not reported
    // The accepted occurrences (offset, length in text), overlapping ones joined; none for a
    // line of context.
    std::vector<std::pair<std::size_t, std::size_t>> marks;
};

// Finds the hits of a file: the lines (the bytes between two line feeds; a last line without
// one counts) that hold an occurrence by the run's own rule (OccurrenceTest, or RegexMatcher for
// a regular expression), read in spans of whole lines. A line longer than a read makes the
// buffer grow to hold it. A file that starts with a UTF-16 byte-order mark is searched, and its
// lines given, as the UTF-8 of its characters (LineReader): by the same rules as the run's
// search of it, with no zero bytes in a line's text.
class HitFinder {
public:
    static constexpr std::size_t ReadSize = 256 * 1024;

    explicit HitFinder(std::size_t readSize = ReadSize);
    // The occurrence test points into the finder's own copy of the text.
    HitFinder(const HitFinder&) = delete;
    HitFinder& operator=(const HitFinder&) = delete;

    // As FileScanner::setSearch takes them; an empty text makes every line a hit.
    void setSearch(std::string_view text, SearchType type, LetterCase letterCase);
    // Lines of context reported before and after each hit.
    void setContext(unsigned before, unsigned after);

    // Asked between reads when set; false stops the search of the file.
    std::function<bool()> keepGoing;

    enum class Result {
        Done,
        NotOpened,
        Stopped
    };
    // Calls onLine for each hit and line of context in ascending order; it returns false to
    // stop. The text it is given lives until it returns.
    Result find(const std::string& path, const std::function<bool(const HitLine&)>& onLine);
    Result findInOpenFile(int fileHandle, const std::function<bool(const HitLine&)>& onLine);
    // The first occurrence of the file (a regular expression's first match that takes a byte,
    // else the start of the first line with a match), without context; nothing when the file
    // holds none or could not be read.
    std::optional<TextPlace> findFirst(const std::string& path);

private:
    struct SavedLine {
        std::uint64_t number;
        std::string text;
    };

    bool searchSpan(std::size_t spanEnd, bool endOfFile);
    Occurrence nextHit(std::size_t from, std::size_t spanEnd);
    std::size_t lineEnd(std::size_t from, std::size_t spanEnd) const;
    bool emitLine(std::uint64_t number, std::string_view text, bool isContext);
    bool emitBefore(std::size_t lineStart);
    bool emitAfter(std::size_t until, std::size_t spanEnd);
    void saveTail(std::size_t spanEnd);
    void mark(std::size_t offset, std::size_t length);
    void markMatches(std::size_t lineStart, std::size_t end);
    void advanceTo(std::size_t offset);

    std::size_t readSize;
    std::string text; // folded when case is ignored
    OccurrenceTest occurrences;
    std::unique_ptr<RegexMatcher> regex; // for a regular expression, in place of the occurrences
    std::vector<RegexMatch> matches;     // of the line being marked
    unsigned before = 0;
    unsigned after = 0;

    // Per file.
    const std::function<bool(const HitLine&)>* receiver = nullptr;
    std::vector<char> bytes;           // the line reader's, kept between files
    const char* searched = nullptr;    // the span being searched
    OccurrenceTest::SeenLine seenLine; // in the span being searched
    std::size_t cursor = 0;            // the lines before it are dealt with
    std::uint64_t cursorLine = 1;      // the number of the line at cursor
    std::uint64_t lastReported = 0;    // 0: none yet
    unsigned afterLeft = 0;
    std::deque<SavedLine> tail; // unreported lines just before the span, for context
    HitLine line;
};
