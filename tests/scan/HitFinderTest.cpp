/*
 * Checks HitFinder on files written to a temporary directory: the lines it delivers, the bytes it
 * marks, the grouping of context and the result of a search. Table rows run once with a tiny read
 * size and once with HitFinder::ReadSize, so an outcome that depends on where a read ends shows
 * up. The hit test then gives the same file and search to a FileScanner, whose yes or no has to
 * match whether the finder delivered a line. A search is set before find, whose callback collects
 * lines and returns true to go on.
 */
#include "scan/FileScanner.h"
#include "scan/HitFinder.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct HitCase {
    const char* name;
    std::string content;
    std::string text;
    SearchType type;
    LetterCase letterCase;
    std::vector<std::uint64_t> lines;         // the hits' numbers
    // Left empty, it switches the mark check off, and the row tests line numbers only.
    std::vector<std::string> firstMarks = {}; // the marked bytes of the first hit, when given
};

// Lets a row repeat a block within one expression: * binds tighter than +, so what is added after
// block * 12 appears once, behind the twelfth copy.
std::string operator*(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

constexpr auto Any = SearchType::AnyOccurrence;
constexpr auto Word = SearchType::WholeWord;
constexpr auto Starts = SearchType::StartsWith;
constexpr auto Ends = SearchType::EndsWith;
constexpr auto Regex = SearchType::RegularExpression;
constexpr auto Folded = LetterCase::Folded;
constexpr auto AsStored = LetterCase::AsStored;

// Small reads and chunks, so that a few hundred bytes cross many span and chunk edges.
constexpr std::size_t SmallRead = 16;
constexpr std::size_t SmallChunk = 24;

// The needle has an x before it and a y after it, so a plain search finds it and a whole word
// search must reject it. Keep this above HitCases, whose initialisers use it: these objects are
// initialised in the order of their definition.
const std::string MegabyteLine = std::string(1 << 20, 'x') + "needle" + std::string(1000, 'y');

// Rows with zero bytes give std::string a length, as a plain literal would end at the first zero.
// Marks cover accepted occurrences only: in ab.ab.xab a StartsWith search for ab keeps those at 0
// and 3 and drops the one at 7, which follows an x. Overlapping occurrences in aaaa join into one
// mark of four bytes. The UTF-16 row expects its mark in UTF-8.
const HitCase HitCases[] = {
    {"AnyAtFirstAndLastByte", "abc\nmid\nxabc", "abc", Any, AsStored, {1, 3}},
    {"FoldedFindsBothCases", "ABC\nabc\naBc\nab c", "abc", Any, Folded, {1, 2, 3}},
    {"AsStoredKeepsCase", "ABC\nabc\naBc", "abc", Any, AsStored, {2}},
    {"WholeWordBounds", "a foo b\nfoobar\nbarfoo\n(foo)\nfoo", "foo", Word, Folded, {1, 4, 5}},
    {"StartsWith", "foobar\nbarfoo\nx foo", "foo", Starts, AsStored, {1, 3}},
    {"EndsWith", "foobar\nbarfoo\nfoo x", "foo", Ends, AsStored, {2, 3}},
    {"WordAtLineEdgesOfCrlf", "foo\r\nx\r\n\r\nfoo", "foo", Word, AsStored, {1, 4}},
    {"NoFinalLineFeed", "one\ntwo\nthree", "three", Any, AsStored, {3}},
    {"NulInLine", std::string("a\0key\0b\nkey", 11), "key", Word, AsStored, {1, 2}},
    {"OverlappingOccurrencesJoin", "aaaa\nbaab", "aa", Any, AsStored, {1, 2}, {"aaaa"}},
    {"SeparateMarks", "ab.ab.xab\n", "ab", Starts, AsStored, {1}, {"ab", "ab"}},
    {"RejectedBeforeAccepted", "xfoo foo\n", "foo", Word, AsStored, {1}, {"foo"}},
    {"AcrossSpanAndChunkEdges", std::string("0123456789abcdef0123456789\n") * 12 + "needle\n" + "xx needle",
        "needle", Word, Folded, {13, 14}},
    {"EmptyLinesAndNothing", "\n\n\n", "x", Any, AsStored, {}},
    {"LineLongerThanTheBuffer", "first\n" + MegabyteLine + "\nlast needle", "needle", Any, AsStored, {2, 3}},
    {"WordInLongLineRejected", MegabyteLine + "\n", "needle", Word, AsStored, {}},
    {"RegexMarksEveryMatchOfALine", "x1 y22 z\nnone\n333", "[0-9]+", Regex, AsStored, {1, 3}, {"1", "22"}},
    {"RegexAnchorsAtLineStartsOnly", "ab ab\nxab\nab", "^ab", Regex, AsStored, {1, 3}, {"ab"}},
    {"RegexIgnoresCaseByItsRule", "Straße\nSTRASSE\nstraSSe", "stra(ss|ß)e", Regex, Folded, {1, 2, 3}},
    {"RegexLatin1LineByCharacters", "caf\xe9 ok\ncafe", "caf.\\s", Regex, AsStored, {1}, {"caf\xe9 "}},
    {"RegexEmptyLineMatchMarksNothing", "a\n\nb", "^$", Regex, AsStored, {2}},
    // A text beyond ASCII: in its UTF-8 form in a line that is valid UTF-8, in its Latin-1
    // form in any other line.
    {"Utf8TextInEachLinesEncoding", "caf\xe9\ncaf\xc3\xa9\ncaf\xc3\xa9 \xff\n", "caf\xc3\xa9", Any, Folded, {1, 2},
        {"caf\xe9"}},
    {"Latin1TextInEachLinesEncoding", "caf\xc3\xa9\ncaf\xe9\n", "caf\xe9", Any, AsStored, {1, 2}, {"caf\xc3\xa9"}},
    {"WordBoundsInEitherEncoding", "\xe9t\xe9s\n\xe9t\xe9 \xff\nl'\xc3\xa9t\xc3\xa9\n", "\xc3\xa9t\xc3\xa9", Word, AsStored,
        {2, 3}},
    {"BeyondLatin1InUtf8LinesOnly", "\xe2\x82\xacx\n\x80x \xff\n", "\xe2\x82\xacx", Starts, AsStored, {1}},
    {"CaseOfAsciiLettersOnly", "CAF\xc9\nCAF\xe9\n", "caf\xc3\xa9", Any, Folded, {2}},
    {"Latin1TextOnALongLine", MegabyteLine + "caf\xe9\n", "caf\xc3\xa9", Ends, Folded, {1}},
    {"Utf16WithATextBeyondAscii", std::string("\xff\xfe"
                                              "c\0a\0f\0\xe9\0\n\0",
                                      12),
        "caf\xc3\xa9", Word, AsStored, {1},
        {"caf\xc3\xa9"}},
    {"RegexAcrossSpanEdges", std::string("0123456789abcdef0123456789\n") * 12 + "id_123456\n", "[g-z_]+[0-9]{6}", Regex,
        AsStored, {13}, {"_123456"}},
};

class HitFinderTest : public ::testing::TestWithParam<std::tuple<HitCase, std::size_t>> {
protected:
    std::string write(const std::string& content) const
    {
        const std::string fileName = (directory.path() / "file").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a search opens it.
        std::ofstream(fileName, std::ios::binary) << content;
        return fileName;
    }

    TemporaryDirectory directory{"hits"};
};

// The hits of a file agree with the scanner's decision on it, whatever the sizes of reads and
// chunks.
TEST_P(HitFinderTest, FindsTheLinesTheRunWouldList)
{
    const auto& [hitCase, readSize] = GetParam();
    const std::string path = write(hitCase.content);
    HitFinder finder(readSize);
    finder.setSearch(hitCase.text, hitCase.type, hitCase.letterCase);
    std::vector<std::uint64_t> lines;
    std::vector<std::string> firstMarks;
    ASSERT_EQ(finder.find(path, [&](const HitLine& line) {
        // This test sets no context, so each delivered line has to be a hit.
        EXPECT_FALSE(line.isContext);
        // The list is empty only during the first hit, so this has to stay above the push_back.
        // Marks are offsets and lengths within line.text.
        if (lines.empty()) {
            for (const auto& [offset, length] : line.marks)
                firstMarks.emplace_back(line.text.substr(offset, length));
        }
        lines.push_back(line.number);
        return true;
    }),
        HitFinder::Result::Done);
    EXPECT_EQ(lines, hitCase.lines);
    if (!hitCase.firstMarks.empty()) {
        EXPECT_EQ(firstMarks, hitCase.firstMarks);
    }

    SearchBuffers buffers = SearchBuffers::allocate();
    // The small read size brings the small chunk with it, so one run puts both searches through
    // many edges.
    FileScanner scanner(buffers, readSize == SmallRead ? SmallChunk : FileScanner::ChunkSize);
    scanner.setSearch(hitCase.text, hitCase.type, hitCase.letterCase);
    EXPECT_EQ(scanner.containsText(path), !lines.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HitFinderTest,
    ::testing::Combine(::testing::ValuesIn(HitCases), ::testing::Values(SmallRead, HitFinder::ReadSize)),
    [](const auto& info) {
        // Both read sizes run the same row, and GoogleTest needs distinct names within a suite,
        // hence the suffix.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == SmallRead ? "Small" : "");
    });
// clang-format on

struct ContextCase {
    const char* name;
    unsigned before;
    unsigned after;
    // The file's lines are numbered 1 to 12 ("l1" ...), hits marked "hit" in theirs.
    std::vector<int> hits;
    std::string expected; // "N:" a hit, "N-" context, "--" a new group
};

const ContextCase ContextCases[] = {
    {"AfterOnly", 0, 1, {3, 8}, "3: 4- -- 8: 9-"},
    {"BeforeOnly", 2, 0, {3, 8}, "1- 2- 3: -- 6- 7- 8:"},
    {"TouchingGroupsMerge", 1, 1, {3, 5}, "2- 3: 4- 5: 6-"},
    {"AdjacentContextMerges", 1, 1, {3, 6}, "2- 3: 4- 5- 6: 7-"},
    {"ClippedAtStartAndEnd", 3, 3, {1, 12}, "1: 2- 3- 4- -- 9- 10- 11- 12:"},
    {"HitsInsideContext", 2, 2, {4, 5, 6}, "2- 3- 4: 5: 6: 7- 8-"},
    {"ZeroContextStillGroups", 0, 0, {2, 3, 7}, "2: 3: -- 7:"},
};

class HitContextTest : public ::testing::TestWithParam<std::tuple<ContextCase, std::size_t>> {};

TEST_P(HitContextTest, GroupsLinesAsGrepDoes)
{
    const auto& [contextCase, readSize] = GetParam();
    std::string content;
    for (int number = 1; number <= 12; ++number) {
        const bool hit = std::find(contextCase.hits.begin(), contextCase.hits.end(), number) != contextCase.hits.end();
        content += 'l' + std::to_string(number) + (hit ? " hit" : "") + (number < 12 ? "\n" : "");
    }
    TemporaryDirectory directory("context");
    const std::string path = (directory.path() / "file").string();
    std::ofstream(path, std::ios::binary) << content;
    HitFinder finder(readSize);
    finder.setSearch("hit", SearchType::WholeWord, LetterCase::AsStored);
    finder.setContext(contextCase.before, contextCase.after);
    std::string shown;
    ASSERT_EQ(finder.find(path, [&](const HitLine& line) {
        // The first group gets no separator, since nothing has been shown before it.
        if (line.startsGroup && !shown.empty())
            shown += "-- ";
        const std::string expectedText = 'l' + std::to_string(line.number) + (line.isContext ? "" : " hit");
        EXPECT_EQ(line.text, expectedText);
        shown += std::to_string(line.number) + (line.isContext ? "- " : ": ");
        return true;
    }),
        HitFinder::Result::Done);
    // Drops the blank after the last entry; pop_back on an empty string would be undefined.
    if (!shown.empty())
        shown.pop_back();
    EXPECT_EQ(shown, contextCase.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HitContextTest,
    ::testing::Combine(::testing::ValuesIn(ContextCases), ::testing::Values(4, HitFinder::ReadSize)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 4 ? "Small" : "");
    });
// clang-format on

TEST(HitFinder, StopsWhenTheReceiverSaysSo)
{
    TemporaryDirectory directory("stop");
    const std::string path = (directory.path() / "file").string();
    std::ofstream(path, std::ios::binary) << "a\na\na\n";
    HitFinder finder;
    finder.setSearch("a", SearchType::AnyOccurrence, LetterCase::AsStored);
    int calls = 0;
    // The first call returns true and the second false, so the third matching line must not be
    // delivered.
    EXPECT_EQ(finder.find(path, [&](const HitLine&) { return ++calls < 2; }), HitFinder::Result::Stopped);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(finder.find((directory.path() / "absent").string(), [](const HitLine&) { return true; }),
        HitFinder::Result::NotOpened);
}

} // namespace
