/*
 * Checks TextFinder against std::string_view::find. Both search the same random haystack from the
 * same offset, and their complete lists of match offsets must agree; a second test pins down
 * ranges that are too short for a match.
 */
#include "engine/TextFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::size_t> occurrencesFound(const TextFinder& finder, std::string_view haystack, std::size_t from)
{
    std::vector<std::size_t> found;
    const char* const end = haystack.data() + haystack.size();
    // Going on at hit + 1, not behind the match, keeps overlapping matches: "aa" in "aaaa" gives
    // 0, 1 and 2.
    for (const char* hit = finder.find(haystack.data() + from, end); hit != nullptr; hit = finder.find(hit + 1, end))
        found.push_back(static_cast<std::size_t>(hit - haystack.data()));
    return found;
}

std::vector<std::size_t> occurrencesExpected(std::string_view haystack, std::string_view text, std::size_t from)
{
    std::vector<std::size_t> expected;
    for (auto at = haystack.find(text, from); at != std::string_view::npos; at = haystack.find(text, at + 1))
        expected.push_back(at);
    return expected;
}

// Two-letter texts in two-letter haystacks give many overlapping and partial matches, at every
// place of the vector blocks and of the byte-by-byte tail.
TEST(FileScannerFinderTest, FindsEveryOccurrenceAStringSearchFinds)
{
    // The fixed seed makes a failing case come back on the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> letter(0, 1);
    for (std::size_t length = 1; length <= 40; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string haystack(1 + random() % 300, 'a');
            for (char& c : haystack)
                c = letter(random) ? 'a' : '\xE9';
            std::string text(length, 'a');
            for (char& c : text)
                c = letter(random) ? 'a' : '\xE9';
            // A long random text would hardly ever occur by chance, so every fourth round inserts
            // it. The count of 0 replaces nothing; the haystack grows by the text's length.
            if (round % 4 == 0)
                haystack.replace(random() % haystack.size(), 0, text);
            // May equal the haystack's size, which searches an empty range.
            const std::size_t from = random() % (haystack.size() + 1);
            TextFinder finder;
            finder.setText(text.data(), text.size(), LetterCase::AsStored);
            ASSERT_EQ(occurrencesFound(finder, haystack, from), occurrencesExpected(haystack, text, from))
                << "text length " << length << " haystack length " << haystack.size() << " from " << from;
        }
    }
}

TEST(FileScannerFinderTest, NothingInARangeShorterThanTheText)
{
    const std::string haystack = "abcabc";
    TextFinder finder;
    finder.setText("abc", 3, LetterCase::AsStored);
    EXPECT_EQ(finder.find(haystack.data() + 4, haystack.data() + haystack.size()), nullptr);
    EXPECT_EQ(finder.find(haystack.data(), haystack.data() + 2), nullptr);
    // The match at offset 3 ends exactly at the end of the range and must still be found.
    EXPECT_EQ(finder.find(haystack.data() + 1, haystack.data() + haystack.size()), haystack.data() + 3);
}

} // namespace
