#include "engine/OccurrenceTest.h"

#include "engine/Ascii.h"

#include <algorithm>

namespace {

// Plain loops the compiler turns into vector code, also at -O2: the inner loop has a fixed
// count, so no vector epilogue is needed for it. Only a-z change. A second copy compiled for
// AVX2 folds twice the bytes per step where the processor has it. ThreadSanitizer would watch
// the copy's chooser, which runs before it is ready, so its builds keep one copy.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void foldToUpper(char* bytes, std::size_t count)
{
    constexpr std::size_t Block = 32;
    std::size_t i = 0;
    for (; i + Block <= count; i += Block) {
        for (std::size_t j = 0; j < Block; ++j)
            bytes[i + j] = asciiUpper(bytes[i + j]);
    }
    for (; i < count; ++i)
        bytes[i] = asciiUpper(bytes[i]);
}

} // namespace

void OccurrenceTest::setText(char* text, std::size_t textLength, SearchType type, LetterCase letterCase)
{
    length = textLength;
    searchType = type;
    matchCase = letterCase == LetterCase::AsStored;
    if (!matchCase)
        foldToUpper(text, length);
    finder.setText(text, length, letterCase);
}

// When case is ignored the chunk is folded a window at a time just ahead of the search, so a
// file whose text turns up early is not folded to its end. The bytes around an occurrence need
// no folding: being a word character does not depend on letter case.
const char* OccurrenceTest::next(const char* from, const char* end)
{
    constexpr std::size_t FoldWindow = 4096;
    for (;;) {
        const char* const occurrence = finder.find(from, std::min<const char*>(foldedEnd, end));
        if (occurrence != nullptr || foldedEnd >= end)
            return occurrence;
        // Every start up to the last length - 1 folded bytes has been tried.
        const auto triedLength = static_cast<std::ptrdiff_t>(length - 1);
        if (foldedEnd - from > triedLength)
            from = foldedEnd - triedLength;
        const std::size_t window = std::min<std::size_t>(FoldWindow, end - foldedEnd);
        foldToUpper(foldedEnd, window);
        foldedEnd += window;
    }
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
Occurrence OccurrenceTest::nextAccepted(const char* from, const char* end, const char* spanStart)
{
    for (const char* occurrence = next(from, end); occurrence != nullptr; occurrence = next(occurrence + 1, end)) {
        if (isAccepted(occurrence, spanStart))
            return {occurrence, length};
    }
    return {};
}
