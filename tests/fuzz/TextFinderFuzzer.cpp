// TextFinder against a plain left-to-right search: the same first occurrence in any range of
// any bytes, for any text, matching case or ignoring it.
#include "base/Ascii.h"
#include "match/TextFinder.h"

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Ignoring case, text is folded to upper case already.
const char* naiveFind(const char* text, std::size_t length, const char* from, const char* end, LetterCase letterCase)
{
    if (length == 0)
        return nullptr;
    for (const char* at = from; end - at >= static_cast<std::ptrdiff_t>(length); ++at) {
        const bool matches = letterCase == LetterCase::AsStored
            ? std::memcmp(at, text, length) == 0
            : std::equal(at, at + length, text, [](char c, char t) { return asciiUpper(c) == t; });
        if (matches)
            return at;
    }
    return nullptr;
}

} // namespace

// Input: one byte of options (bit 0: letter case, the rest: where the range starts), one byte of
// text length, the text, then the bytes searched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto letterCase = (data[0] & 1) != 0 ? LetterCase::Folded : LetterCase::AsStored;
    const std::size_t skip = data[0] >> 1;
    const std::size_t length = std::min<std::size_t>(data[1], size - 2);
    const std::size_t haystackSize = size - 2 - length;
    // Copies of exactly their size, so that a read past either end is caught.
    auto text = std::make_unique<char[]>(length);
    auto haystack = std::make_unique<char[]>(haystackSize);
    std::memcpy(text.get(), data + 2, length);
    if (letterCase == LetterCase::Folded)
        std::transform(text.get(), text.get() + length, text.get(), asciiUpper);
    std::memcpy(haystack.get(), data + 2 + length, haystackSize);

    TextFinder finder;
    finder.setText(text.get(), length, letterCase);
    const char* const from = haystack.get() + std::min(skip, haystackSize);
    const char* const end = haystack.get() + haystackSize;
    for (const char* at = from;;) {
        const char* const found = finder.find(at, end);
        if (found != naiveFind(text.get(), length, at, end, letterCase))
            __builtin_trap();
        if (found == nullptr)
            return 0;
        at = found + 1;
    }
}
