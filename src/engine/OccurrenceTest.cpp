#include "engine/OccurrenceTest.h"

#include "engine/Ascii.h"

#include <algorithm>

void OccurrenceTest::setText(char* text, std::size_t textLength, SearchType type, LetterCase letterCase)
{
    length = textLength;
    searchType = type;
    if (letterCase == LetterCase::Folded)
        std::transform(text, text + length, text, asciiUpper);
    finder.setText(text, length, letterCase);
}

// The finder ignores letter case itself, so the bytes are searched as they were read.
const char* OccurrenceTest::next(const char* from, const char* end) const
{
    return finder.find(from, end);
}

// An absent neighbour (start or end of the file) and the buffer's terminating zero are both
// non-word bytes, so only the start of the file needs a case of its own.
bool OccurrenceTest::isAccepted(const char* occurrence, const char* start) const
{
    const auto boundedBefore = [&] {
        return occurrence == start || !isWordChar(static_cast<unsigned char>(occurrence[-1]));
    };
    const auto boundedAfter = [&] { return !isWordChar(static_cast<unsigned char>(occurrence[length])); };
    return passesBounds(searchType, boundedBefore, boundedAfter);
}

// The byte before a span of whole lines is a line feed, a non-word byte like the absent one
// before the file, so the span's start stands for both.
Occurrence OccurrenceTest::nextAccepted(const char* from, const char* end, const char* spanStart) const
{
    for (const char* occurrence = next(from, end); occurrence != nullptr; occurrence = next(occurrence + 1, end)) {
        if (isAccepted(occurrence, spanStart))
            return {occurrence, length};
    }
    return {};
}
