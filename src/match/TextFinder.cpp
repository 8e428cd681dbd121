#include "match/TextFinder.h"

#include "base/Ascii.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// How often each byte value occurs per million bytes, measured on a half-and-half mix of
// C headers and shared libraries. Only the order matters: it picks the bytes to filter on.
// clang-format off
constexpr std::array<std::uint32_t, 256> ByteFrequency{
    189270, 11421, 6069, 5208, 4825, 3446, 1338, 1295, 4857, 2041, 13279, 718, 1009, 713, 2528, 5706,
    2618, 725, 846, 349, 744, 628, 352, 360, 1617, 303, 352, 346, 936, 310, 286, 1560,
    73432, 453, 1282, 3357, 7276, 862, 764, 763, 9691, 8964, 7143, 624, 6460, 1610, 2876, 3306,
    5399, 5119, 2381, 1566, 1198, 2814, 1058, 948, 1651, 2932, 1428, 2774, 1590, 1191, 1330, 255,
    1399, 10303, 3485, 8439, 6353, 14114, 3356, 3546, 11948, 9742, 669, 2000, 10389, 4074, 9198, 9442,
    7623, 738, 8154, 16668, 10909, 3081, 1686, 730, 3688, 1665, 654, 947, 1120, 869, 371, 40177,
    633, 14259, 3423, 14458, 11938, 34438, 10847, 4750, 6926, 18529, 561, 6643, 10937, 5526, 20550, 15659,
    10528, 583, 15922, 22153, 26258, 7551, 2825, 1965, 3655, 4760, 757, 846, 828, 852, 307, 339,
    1014, 409, 251, 2288, 1848, 2143, 399, 320, 667, 6011, 167, 4125, 373, 2680, 299, 245,
    803, 156, 217, 180, 296, 198, 173, 164, 375, 161, 153, 152, 209, 152, 142, 151,
    443, 140, 144, 197, 208, 142, 144, 138, 354, 140, 165, 161, 209, 176, 136, 208,
    404, 146, 140, 157, 252, 155, 437, 254, 548, 297, 421, 215, 283, 209, 528, 318,
    2015, 809, 502, 905, 667, 445, 563, 946, 458, 461, 250, 182, 232, 197, 205, 194,
    649, 302, 527, 233, 215, 251, 235, 202, 447, 206, 225, 313, 195, 187, 271, 668,
    612, 242, 319, 196, 286, 205, 306, 374, 3086, 1367, 319, 527, 475, 354, 340, 716,
    578, 223, 417, 664, 244, 259, 619, 451, 1012, 556, 695, 729, 1385, 803, 1134, 15269,
};
// clang-format on

std::uint32_t frequencyOf(char c, LetterCase letterCase)
{
    const auto byte = static_cast<unsigned char>(c);
    std::uint32_t frequency = ByteFrequency[byte];
    if (letterCase == LetterCase::Folded && asciiLower(c) != c)
        frequency += ByteFrequency[static_cast<unsigned char>(asciiLower(c))];
    return frequency;
}

// A searched byte c passes for filter byte b when (c | caseBit) == value: caseBit is 0x20 for a
// letter when case is ignored (then only its two cases give value, its lower case), else 0.
struct ByteTest {
    char caseBit;
    char value;
};

ByteTest byteTest(char c, bool ignoresCase)
{
    const bool letter = asciiLower(c) != asciiUpper(c);
    return ignoresCase && letter ? ByteTest{0x20, asciiLower(c)} : ByteTest{0, c};
}

// The bytes of the text at the two filter offsets, and the text to verify a candidate with.
struct PairFilter {
    const char* text;
    std::size_t length;
    std::size_t rareOffset;
    std::size_t pairOffset;
    bool ignoresCase;
    ByteTest rare;
    ByteTest pair;

    bool matchesAt(const char* candidate) const
    {
        if (!ignoresCase)
            return std::memcmp(candidate, text, length) == 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (asciiUpper(candidate[i]) != text[i])
                return false;
        }
        return true;
    }
};

#if defined(__x86_64__)
// Each block function tests whole blocks of candidates from candidate on, leaves candidate at
// the first one it did not test and returns the first match, else null. They keep the filter
// and the position in locals: the searched bytes are chars, which may alias anything, so a
// store through candidate or a read of filter would be repeated at every block.

const char* findInBlocksSse2(const PairFilter& filter, const char*& candidate, const char* last)
{
    const std::size_t rareOffset = filter.rareOffset;
    const std::size_t pairOffset = filter.pairOffset;
    const __m128i rareBytes = _mm_set1_epi8(filter.rare.value);
    const __m128i pairBytes = _mm_set1_epi8(filter.pair.value);
    const __m128i rareBit = _mm_set1_epi8(filter.rare.caseBit);
    const __m128i pairBit = _mm_set1_epi8(filter.pair.caseBit);
    const auto hitsAt = [&](const char* at) {
        const __m128i rare = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + rareOffset)), rareBit);
        const __m128i pair = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pairOffset)), pairBit);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(rare, rareBytes), _mm_cmpeq_epi8(pair, pairBytes))));
    };
    const char* at = candidate;
    for (; last - at >= 15; at += 16) {
        for (unsigned hits = hitsAt(at); hits != 0; hits &= hits - 1) {
            const char* hit = at + __builtin_ctz(hits);
            if (filter.matchesAt(hit))
                return hit;
        }
    }
    candidate = at;
    return nullptr;
}

// Two blocks of 32 a step, tested together, as the filter rarely passes anything.
__attribute__((target("avx2"))) const char* findInBlocksAvx2(
    const PairFilter& filter, const char*& candidate, const char* last)
{
    const std::size_t rareOffset = filter.rareOffset;
    const std::size_t pairOffset = filter.pairOffset;
    const __m256i rareBytes = _mm256_set1_epi8(filter.rare.value);
    const __m256i pairBytes = _mm256_set1_epi8(filter.pair.value);
    const __m256i rareBit = _mm256_set1_epi8(filter.rare.caseBit);
    const __m256i pairBit = _mm256_set1_epi8(filter.pair.caseBit);
    const auto hitsAt = [&](const char* at) __attribute__((target("avx2")))
    {
        const __m256i rare = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + rareOffset)), rareBit);
        const __m256i pair = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + pairOffset)), pairBit);
        return _mm256_and_si256(_mm256_cmpeq_epi8(rare, rareBytes), _mm256_cmpeq_epi8(pair, pairBytes));
    };
    const auto firstMatch = [&](const char* at, __m256i hitMask) __attribute__((target("avx2")))->const char*
    {
        for (auto hits = static_cast<unsigned>(_mm256_movemask_epi8(hitMask)); hits != 0; hits &= hits - 1) {
            const char* hit = at + __builtin_ctz(hits);
            if (filter.matchesAt(hit))
                return hit;
        }
        return nullptr;
    };
    const char* at = candidate;
    for (; last - at >= 63; at += 64) {
        const __m256i low = hitsAt(at);
        const __m256i high = hitsAt(at + 32);
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)))
            continue;
        if (const char* hit = firstMatch(at, low); hit != nullptr)
            return hit;
        if (const char* hit = firstMatch(at + 32, high); hit != nullptr)
            return hit;
    }
    if (last - at >= 31) {
        if (const char* hit = firstMatch(at, hitsAt(at)); hit != nullptr)
            return hit;
        at += 32;
    }
    candidate = at;
    return nullptr;
}
#endif

// The candidates one at a time, skipping to the next rare byte with memchr where the rare byte
// has one value.
const char* findOneByOne(const PairFilter& filter, const char* candidate, const char* last)
{
    if (filter.rare.caseBit != 0 || filter.pair.caseBit != 0) {
        const auto passes = [](char c, ByteTest test) { return static_cast<char>(c | test.caseBit) == test.value; };
        for (; candidate <= last; ++candidate) {
            if (passes(candidate[filter.rareOffset], filter.rare) && passes(candidate[filter.pairOffset], filter.pair)
                && filter.matchesAt(candidate))
                return candidate;
        }
        return nullptr;
    }
    const char rare = filter.text[filter.rareOffset];
    const char pair = filter.text[filter.pairOffset];
    for (; candidate <= last; ++candidate) {
        const void* rareHit = std::memchr(candidate + filter.rareOffset, rare, last - candidate + 1);
        if (rareHit == nullptr)
            return nullptr;
        candidate = static_cast<const char*>(rareHit) - filter.rareOffset;
        if (candidate[filter.pairOffset] == pair && filter.matchesAt(candidate))
            return candidate;
    }
    return nullptr;
}

} // namespace

void TextFinder::setText(const char* newText, std::size_t newLength, LetterCase letterCase)
{
    text = newText;
    length = newLength;
    ignoresCase = letterCase == LetterCase::Folded;
    // Built with RUMMAGE_FINDER_WITHOUT_AVX2, the finder takes the SSE2 blocks everywhere, so
    // that a fuzzer reaches them on a processor with AVX2 too.
#if defined(__x86_64__) && !defined(RUMMAGE_FINDER_WITHOUT_AVX2)
    hasAvx2 = __builtin_cpu_supports("avx2");
#endif
    rareOffset = 0;
    pairOffset = 0;
    if (length < 2)
        return;
    for (std::size_t i = 1; i < length; ++i) {
        if (frequencyOf(text[i], letterCase) < frequencyOf(text[rareOffset], letterCase))
            rareOffset = i;
    }
    // A second byte of another value filters better than a repeat of the rarest one.
    const auto isBetterPair = [&](std::size_t offset, std::size_t current) {
        const bool distinct = text[offset] != text[rareOffset];
        if (distinct != (text[current] != text[rareOffset]))
            return distinct;
        return frequencyOf(text[offset], letterCase) < frequencyOf(text[current], letterCase);
    };
    pairOffset = rareOffset == 0 ? 1 : 0;
    for (std::size_t i = pairOffset + 1; i < length; ++i) {
        if (i != rareOffset && isBetterPair(i, pairOffset))
            pairOffset = i;
    }
}

const char* TextFinder::find(const char* from, const char* end) const
{
    if (length == 0 || end - from < static_cast<std::ptrdiff_t>(length))
        return nullptr;
    if (length == 1 && byteTest(text[0], ignoresCase).caseBit == 0)
        return findSingleByte(from, end);
    return findPair(from, end);
}

const char* TextFinder::findSingleByte(const char* from, const char* end) const
{
    return static_cast<const char*>(std::memchr(from, text[0], end - from));
}

const char* TextFinder::findPair(const char* from, const char* end) const
{
    const PairFilter filter{text, length, rareOffset, pairOffset, ignoresCase,
        byteTest(text[rareOffset], ignoresCase), byteTest(text[pairOffset], ignoresCase)};
    const char* const last = end - length;
    const char* candidate = from;
#if defined(__x86_64__)
    const char* const hit = hasAvx2 ? findInBlocksAvx2(filter, candidate, last)
                                    : findInBlocksSse2(filter, candidate, last);
    if (hit != nullptr)
        return hit;
#endif
    return findOneByOne(filter, candidate, last);
}
