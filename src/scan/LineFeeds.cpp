/*
 * Counts line feeds in 16-byte blocks on x86-64 and leaves the rest to a plain count.
 */
#include "scan/LineFeeds.h"

#include <algorithm>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

std::size_t countLineFeeds(const char* begin, const char* end)
{
    std::size_t count = 0;
#if defined(__x86_64__)
    // Each lane of a byte counter holds at most 255 matches, so it is summed every 255 blocks.
    const __m128i feed = _mm_set1_epi8('\n');
    while (end - begin >= 16) {
        const std::size_t blocks = std::min<std::size_t>(static_cast<std::size_t>(end - begin) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t i = 0; i < blocks; ++i, begin += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
            // A matching byte compares as 0xFF, which is -1, so subtracting it adds one to its
            // lane.
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, feed));
        }
        // Adds up the lanes of each half: at most 8 * 255 = 2040, which fits the 16 bits
        // extracted.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    return count + static_cast<std::size_t>(std::count(begin, end, '\n'));
}
