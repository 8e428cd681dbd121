#pragma once

#include "engine/SearchType.h"
#include "engine/TextFinder.h"

#include <cstddef>

// Where an accepted occurrence starts and how many bytes it takes.
struct Occurrence {
    const char* start = nullptr; // null: none
    std::size_t length = 0;
};

// The run's one rule for an occurrence of the search text: found by TextFinder in bytes folded
// a-z -> A-Z when case is ignored, accepted by the search type's test of the bytes around it.
// The scanner's decision and the hit finder both ask it, so a file that is listed has a hit
// and one that is not has none.
class OccurrenceTest {
public:
    // Folds the bytes in place when case is ignored; they are not copied and must outlive the
    // search.
    void setText(char* text, std::size_t length, SearchType type, LetterCase letterCase);
    std::size_t textLength() const { return length; }

    // The bytes from begin on are searched next; when case is ignored they are folded in
    // place, a window at a time as the search reaches them.
    void startBytes(char* begin, char* end) { foldedEnd = matchCase ? end : begin; }
    // The first occurrence that starts at or after from and ends at or before end, accepted or
    // not, else null. The bytes up to end are those given to startBytes.
    const char* next(const char* from, const char* end);
    // start is null when the occurrence is at the start of the file, which no byte precedes;
    // the byte after its end (the buffer's zero after the file's end included) must be there.
    bool isAccepted(const char* occurrence, const char* start) const;

    // The first accepted occurrence from from on that ends at or before end, in a span of
    // whole lines that starts at spanStart (the start of the file or a byte after a line feed)
    // and ends after a line feed or at the end of the file.
    Occurrence nextAccepted(const char* from, const char* end, const char* spanStart);

private:
    TextFinder finder;
    std::size_t length = 0;
    SearchType searchType = SearchType::AnyOccurrence;
    bool matchCase = false;
    char* foldedEnd = nullptr; // the bytes of the chunk before it are folded already
};
