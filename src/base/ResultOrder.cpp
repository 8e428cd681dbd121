#include "base/ResultOrder.h"

#include "base/Ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Folded bytes compare unsigned, so that bytes from 0x80 up sort after ASCII.
unsigned char foldAscii(char c)
{
    return static_cast<unsigned char>(asciiLower(c));
}

// The length of the byte-for-byte common start of two paths, sixteen bytes at a time where the
// processor compares them so: paths in one directory share a long start (a deep tree's a few
// kilobytes), and equal bytes are equal under the folded order too.
std::size_t commonStartLength(std::string_view left, std::string_view right)
{
    const std::size_t length = std::min(left.size(), right.size());
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= length; i += 16) {
        const __m128i leftBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left.data() + i));
        const __m128i rightBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right.data() + i));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(leftBytes, rightBytes))) & 0xFFFFu;
        if (differ != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(differ));
    }
#endif
    for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
        std::uint64_t leftWord;
        std::uint64_t rightWord;
        std::memcpy(&leftWord, left.data() + i, sizeof leftWord);
        std::memcpy(&rightWord, right.data() + i, sizeof rightWord);
        if (leftWord != rightWord)
            break;
    }
    while (i < length && left[i] == right[i])
        ++i;
    return i;
}

} // namespace

bool resultPrecedes(std::string_view left, std::string_view right)
{
    const std::size_t common = commonStartLength(left, right);
    left.remove_prefix(common);
    right.remove_prefix(common);
    const auto [leftEnd, rightEnd] = std::mismatch(left.begin(), left.end(), right.begin(),
        right.end(), [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    if (leftEnd == left.end() || rightEnd == right.end()) {
        if (left.size() != right.size())
            return left.size() < right.size();
        return left < right;
    }
    return foldAscii(*leftEnd) < foldAscii(*rightEnd);
}
