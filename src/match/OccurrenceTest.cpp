#include "match/OccurrenceTest.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>

void OccurrenceTest::setText(char* text, std::size_t textLength, SearchType type, LetterCase letterCase)
{
    searchType = type;
    if (letterCase == LetterCase::Folded)
        std::transform(text, text + textLength, text, asciiUpper);
    const std::string_view typed(text, textLength);
    twoForms = !isAscii(typed);
    if (!twoForms) {
        length = textLength;
        finder.setText(text, length, letterCase);
        return;
    }
    utf8Form.clear();
    latin1Form.clear();
    if (isValidUtf8(typed)) {
        utf8Form = typed;
        appendUtf8AsLatin1(latin1Form, typed);
    } else {
        latin1Form = typed;
        appendLatin1AsUtf8(utf8Form, typed);
    }
    length = utf8Form.size();
    finder.setText(utf8Form.data(), utf8Form.size(), letterCase);
    latin1Finder.setText(latin1Form.data(), latin1Form.size(), letterCase);
}

// The finder ignores letter case itself, so the bytes are searched as they were read.
const char* OccurrenceTest::next(const char* from, const char* end) const
{
    return finder.find(from, end);
}

bool OccurrenceTest::isAccepted(const char* occurrence, const char* start) const
{
    return isBounded(occurrence, length, start);
}

// An absent neighbour (start or end of the file) and the buffer's terminating zero are both
// non-word bytes, so only the start of the file needs a case of its own. A byte of a character
// beyond ASCII is no word byte in either encoding.
bool OccurrenceTest::isBounded(const char* occurrence, std::size_t occurrenceLength, const char* start) const
{
    const auto boundedBefore = [&] {
        return occurrence == start || !isWordChar(static_cast<unsigned char>(occurrence[-1]));
    };
    const auto boundedAfter = [&] {
        return !isWordChar(static_cast<unsigned char>(occurrence[occurrenceLength]));
    };
    return passesBounds(searchType, boundedBefore, boundedAfter);
}

bool OccurrenceTest::isInUtf8Line(const char* occurrence, const char* end, const char* spanStart, SeenLine& seen) const
{
    if (seen.start != nullptr && occurrence >= seen.start && occurrence < seen.end)
        return seen.isUtf8;
    const void* feedBefore = occurrence == spanStart ? nullptr : memrchr(spanStart, '\n', occurrence - spanStart);
    const void* feedAfter = std::memchr(occurrence, '\n', end - occurrence);
    seen.start = feedBefore == nullptr ? spanStart : static_cast<const char*>(feedBefore) + 1;
    seen.end = feedAfter == nullptr ? end : static_cast<const char*>(feedAfter);
    seen.isUtf8 = isValidUtf8(std::string_view(seen.start, seen.end - seen.start));
    // The line feed itself belongs to the line it ends.
    seen.end = std::min(seen.end + 1, end);
    return seen.isUtf8;
}

// The byte before a span of whole lines is a line feed, a non-word byte like the absent one
// before the file, so the span's start stands for both.
Occurrence OccurrenceTest::nextAccepted(const char* from, const char* end, const char* spanStart) const
{
    SeenLine seen;
    return nextAccepted(from, end, spanStart, seen);
}

Occurrence OccurrenceTest::nextAccepted(const char* from, const char* end, const char* spanStart, SeenLine& seen) const
{
    if (!twoForms) {
        for (const char* occurrence = next(from, end); occurrence != nullptr; occurrence = next(occurrence + 1, end)) {
            if (isBounded(occurrence, length, spanStart))
                return {occurrence, length};
        }
        return {};
    }
    const char* inUtf8 = finder.find(from, end);
    const char* inLatin1 = latin1Form.empty() ? nullptr : latin1Finder.find(from, end);
    while (inUtf8 != nullptr || inLatin1 != nullptr) {
        const bool utf8 = inLatin1 == nullptr || (inUtf8 != nullptr && inUtf8 <= inLatin1);
        const char* const occurrence = utf8 ? inUtf8 : inLatin1;
        const std::size_t occurrenceLength = utf8 ? utf8Form.size() : latin1Form.size();
        if (isBounded(occurrence, occurrenceLength, spanStart)
            && isInUtf8Line(occurrence, end, spanStart, seen) == utf8)
            return {occurrence, occurrenceLength};
        if (utf8)
            inUtf8 = finder.find(occurrence + 1, end);
        else
            inLatin1 = latin1Finder.find(occurrence + 1, end);
    }
    return {};
}
