#pragma once

#include "match/SearchType.h"
#include "match/TextFinder.h"

#include <cstddef>
#include <string>

// Where an accepted occurrence starts and how many bytes it takes.
struct Occurrence {
    const char* start = nullptr; // null: none
    std::size_t length = 0;
};

// The run's one rule for an occurrence of the search text: found by TextFinder in bytes folded
// a-z -> A-Z when case is ignored, accepted by the search type's test of the bytes around it.
// The scanner's decision and the hit finder both ask it, so a file that is listed has a hit
// and one that is not has none.
// A line (the bytes up to a line feed) is read as UTF-8 when it is valid UTF-8, else as
// Latin-1, one character a byte, as the regular expressions read it; the text is UTF-8, or
// Latin-1 when it is not valid UTF-8. An ASCII text reads the same both ways. Any other is
// looked for in each line in the form of that line's encoding (one with a character beyond
// U+00FF in UTF-8 lines only), which only a span of whole lines can tell.
class OccurrenceTest {
public:
    // The encoding of the line an occurrence was last seen in, kept by the caller while its
    // span of lines is searched.
    struct SeenLine {
        const char* start = nullptr;
        const char* end = nullptr;
        bool isUtf8 = false;
    };

    // Folds the text in place when case is ignored; an ASCII text is not copied and must
    // outlive the search.
    void setText(char* text, std::size_t length, SearchType type, LetterCase letterCase);
    // False for an ASCII text, which next() and isAccepted() find in any bytes.
    bool needsWholeLines() const { return twoForms; }

    // For an ASCII text. The first occurrence that starts at or after from and ends at or
    // before end, accepted or not, else null; the bytes as read, whatever the case rule.
    const char* next(const char* from, const char* end) const;
    // start is null when the occurrence is at the start of the file, which no byte precedes;
    // the byte after its end (the buffer's zero after the file's end included) must be there.
    bool isAccepted(const char* occurrence, const char* start) const;

    // The first accepted occurrence from from on that ends at or before end, in a span of
    // whole lines that starts at spanStart (the start of the file or a byte after a line feed)
    // and ends after a line feed or at the end of the file (the byte there must be readable).
    Occurrence nextAccepted(const char* from, const char* end, const char* spanStart) const;
    Occurrence nextAccepted(const char* from, const char* end, const char* spanStart, SeenLine& seen) const;

private:
    bool isBounded(const char* occurrence, std::size_t occurrenceLength, const char* start) const;
    bool isInUtf8Line(const char* occurrence, const char* end, const char* spanStart, SeenLine& seen) const;

    TextFinder finder; // the text, or its UTF-8 form
    std::size_t length = 0;
    SearchType searchType = SearchType::AnyOccurrence;
    bool twoForms = false;
    std::string utf8Form;   // folded as the text is
    std::string latin1Form; // empty when the text has a character beyond U+00FF
    TextFinder latin1Finder;
};
