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
    // Folds the text in place when case is ignored; it is not copied and must outlive the
    // search.
    void setText(char* text, std::size_t length, SearchType type, LetterCase letterCase);
    std::size_t textLength() const { return length; }

    // The first occurrence that starts at or after from and ends at or before end, accepted or
    // not, else null; the bytes as read, whatever the case rule.
    const char* next(const char* from, const char* end) const;
    // start is null when the occurrence is at the start of the file, which no byte precedes;
    // the byte after its end (the buffer's zero after the file's end included) must be there.
    bool isAccepted(const char* occurrence, const char* start) const;

    // The first accepted occurrence from from on that ends at or before end, in a span of
    // whole lines that starts at spanStart (the start of the file or a byte after a line feed)
    // and ends after a line feed or at the end of the file.
    Occurrence nextAccepted(const char* from, const char* end, const char* spanStart) const;

private:
    TextFinder finder;
    std::size_t length = 0;
    SearchType searchType = SearchType::AnyOccurrence;
};
