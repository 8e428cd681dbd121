#include "match/TextFinder.h"

#include "base/Ascii.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::size_t> occurrencesFound(const TextFinder& finder, std::string_view haystack, std::size_t from)
{
    std::vector<std::size_t> found;
    const char* const end = haystack.data() + haystack.size();
    for (const char* hit = finder.find(haystack.data() + from, end); hit != nullptr; hit = finder.find(hit + 1, end))
        found.push_back(static_cast<std::size_t>(hit - haystack.data()));
    return found;
}

// Ignoring case, the text is given folded to upper case and the haystack as it is.
std::vector<std::size_t> occurrencesExpected(std::string_view haystack, std::string_view text, std::size_t from,
    LetterCase letterCase)
{
    std::string searched(haystack);
    if (letterCase == LetterCase::Folded)
        std::transform(searched.begin(), searched.end(), searched.begin(), asciiUpper);
    std::vector<std::size_t> expected;
    for (auto at = searched.find(text, from); at != std::string::npos; at = searched.find(text, at + 1))
        expected.push_back(at);
    return expected;
}

struct FinderCase {
    LetterCase letterCase;
    const char* textBytes;     // the bytes the text is made of
    const char* haystackBytes; // and the haystack
};

class FileScannerFinderCases : public testing::TestWithParam<FinderCase> {};

// Two-byte alphabets give many overlapping and partial matches, at every place of the vector
// blocks and of the byte-by-byte tail; ignoring case, the haystack mixes both cases of a
// letter and the byte that differs from it only in the case bit.
TEST_P(FileScannerFinderCases, FindEveryOccurrenceAStringSearchFinds)
{
    const FinderCase& param = GetParam();
    const std::string textBytes = param.textBytes;
    const std::string haystackBytes = param.haystackBytes;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> textByte(0, textBytes.size() - 1);
    std::uniform_int_distribution<std::size_t> haystackByte(0, haystackBytes.size() - 1);
    for (std::size_t length = 1; length <= 40; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string haystack(1 + random() % 300, 'a');
            for (char& c : haystack)
                c = haystackBytes[haystackByte(random)];
            std::string text(length, 'a');
            for (char& c : text)
                c = textBytes[textByte(random)];
            if (round % 4 == 0)
                haystack.replace(random() % haystack.size(), 0, text);
            const std::size_t from = random() % (haystack.size() + 1);
            TextFinder finder;
            finder.setText(text.data(), text.size(), param.letterCase);
            ASSERT_EQ(occurrencesFound(finder, haystack, from),
                occurrencesExpected(haystack, text, from, param.letterCase))
                << "text " << text << " haystack length " << haystack.size() << " from " << from;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FileScannerFinderCases,
    testing::Values(FinderCase{LetterCase::AsStored, "a\xE9", "a\xE9"},
        FinderCase{LetterCase::Folded, "A\xE9", "aA\xE9"},
        FinderCase{LetterCase::Folded, "A!", "aA!\x01"}));
// clang-format on

TEST(FileScannerFinderTest, NothingInARangeShorterThanTheText)
{
    const std::string haystack = "abcabc";
    TextFinder finder;
    finder.setText("abc", 3, LetterCase::AsStored);
    EXPECT_EQ(finder.find(haystack.data() + 4, haystack.data() + haystack.size()), nullptr);
    EXPECT_EQ(finder.find(haystack.data(), haystack.data() + 2), nullptr);
    EXPECT_EQ(finder.find(haystack.data() + 1, haystack.data() + haystack.size()), haystack.data() + 3);
}

} // namespace
