#include "scan/FileLimits.h"
#include "scan/FileScanner.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using enum SearchType;
constexpr LetterCase Matched = LetterCase::AsStored;
constexpr LetterCase Ignored = LetterCase::Folded;

// The text's code units after the byte-order mark of the order; a file that is UTF-16 by the
// rule.
std::string utf16(std::u16string_view text, Utf16Order order)
{
    std::string bytes = order == Utf16Order::BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += order == Utf16Order::BigEndian ? high : low;
        bytes += order == Utf16Order::BigEndian ? low : high;
    }
    return bytes;
}

class Utf16ScanTest : public ::testing::Test {
protected:
    bool scan(const std::string& content, const std::string& text, SearchType type, LetterCase letterCase,
        std::size_t chunkSize = FileScanner::ChunkSize)
    {
        FileScanner scanner(buffers, chunkSize);
        scanner.setSearch(text, type, letterCase);
        const std::string path = (directory.path() / "file").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return scanner.containsText(path);
    }

    TemporaryDirectory directory{"utf16"};
    SearchBuffers buffers = SearchBuffers::allocate();
};

struct Utf16Case {
    const char* name;
    std::u16string content;
    std::string text; // as typed: UTF-8
    SearchType type;
    LetterCase letterCase;
    bool found;
};

void PrintTo(const Utf16Case& scanCase, std::ostream* out)
{
    *out << scanCase.name;
}

class Utf16TableTest : public Utf16ScanTest, public ::testing::WithParamInterface<std::tuple<Utf16Case, Utf16Order>> {};

// The same in both orders: a big-endian file read by bytes would find "\0n\0e..." only as
// a little-endian one does, one byte off.
TEST_P(Utf16TableTest, DecidesInCodeUnitsAsTheSearchTypeSays)
{
    const auto& [c, order] = GetParam();
    EXPECT_EQ(scan(utf16(c.content, order), c.text, c.type, c.letterCase), c.found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf16TableTest, ::testing::Combine(::testing::Values(Utf16Case{"AnyOccurrence", u"a needle here", "needle", AnyOccurrence, Matched, true}, Utf16Case{"NotThere", u"a needl here", "needle", AnyOccurrence, Matched, false}, Utf16Case{"IgnoreCaseFoldsAsciiLetters", u"a NeEdLe", "needle", AnyOccurrence, Ignored, true}, Utf16Case{"MatchCaseKeepsLetters", u"a NEEDLE", "needle", AnyOccurrence, Matched, false}, Utf16Case{"AccentsNotFolded", u"CAF\u00C9", "caf\xC3\xA9", AnyOccurrence, Ignored, false}, Utf16Case{"AccentsAsStored", u"CAF\u00E9", "caf\xC3\xA9", AnyOccurrence, Ignored, true}, Utf16Case{"NonAsciiText", u"\u041F\u0440\u0438\u0432\u0435\u0442", "\xD0\xB8\xD0\xB2", AnyOccurrence, Matched, true}, Utf16Case{"PairOfSurrogates", u"x\U0001F600y", "\xF0\x9F\x98\x80", AnyOccurrence, Matched, true}, Utf16Case{"WholeWordBySecondOccurrence", u"concat cat.", "cat", WholeWord, Matched, true}, Utf16Case{"WholeWordNotInsideWord", u"concat", "cat", WholeWord, Matched, false}, Utf16Case{"StartsWith", u"catalog", "cat", StartsWith, Matched, true}, Utf16Case{"StartsWithNotAtWordEnd", u"concat", "cat", StartsWith, Matched, false}, Utf16Case{"EndsWith", u"concat", "cat", EndsWith, Matched, true}, Utf16Case{"EndsWithNotAtWordStart", u"catalog", "cat", EndsWith, Matched, false}, Utf16Case{"EndsWithExaminesOverlaps", u"aaa", "aa", EndsWith, Matched, true}, Utf16Case{"BoundedByStartAndEndOfText", u"cat", "cat", WholeWord, Matched, true}, Utf16Case{"NonAsciiIsNoWordChar", u"\u00E9cat\u4E2D", "cat", WholeWord, Matched, true}, Utf16Case{"SurrogatesAreNoWordChars", u"\U0001F600cat\U0001F600", "cat", WholeWord, Matched, true},
                                                                       // U+0161 is 0x61 0x01 in little-endian bytes, and U+6100 is 0x61 in big-endian ones: a
                                                                       // code unit is one character, never half of one.
                                                                       Utf16Case{"HighByteIsNoLetter", u"\u0161\u6100", "a", AnyOccurrence, Matched, false}, Utf16Case{"DigitIsWordChar", u"x100", "10", WholeWord, Matched, false}, Utf16Case{"CrLfIsNoWordChar", u"one\r\nword\r\n", "word", WholeWord, Matched, true}, Utf16Case{"MarkOnly", u"", "a", AnyOccurrence, Matched, false}, Utf16Case{"TextNotUtf8IsTakenByteForByte", u"caf\u00E9", "caf\xE9", AnyOccurrence, Matched, true}),
                                                    ::testing::Values(Utf16Order::LittleEndian, Utf16Order::BigEndian)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Utf16Order::BigEndian ? "BigEndian" : "LittleEndian");
    });
// clang-format on

TEST_F(Utf16ScanTest, LastOddByteIsNoCodeUnit)
{
    // "ab" and one byte: in little-endian order the byte 'c' would be half of U+??63.
    std::string content = utf16(u"ab", Utf16Order::LittleEndian) + "c";
    EXPECT_TRUE(scan(content, "ab", WholeWord, Matched));
    EXPECT_FALSE(scan(content, "c", AnyOccurrence, Matched));
    EXPECT_TRUE(scan(content, "b", EndsWith, Matched));
}

// The same answers for every chunk size, odd ones (a read ends inside a code unit) included,
// with the text on both sides of each chunk edge and a word character or a blank next to it.
TEST_F(Utf16ScanTest, ChunkEdgesChangeNothing)
{
    const std::string text = "cat";
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
        for (std::size_t at = 0; at <= 20; ++at) {
            for (const char16_t next : {u'x', u' '}) {
                std::u16string content(24, u'.');
                content.replace(at, 3, u"cat");
                if (at > 0)
                    content[at - 1] = next;
                if (at + 3 < content.size())
                    content[at + 3] = next;
                const std::string bytes = utf16(content, order);
                const bool bounded = next == u' ';
                for (std::size_t chunk = text.size() + 3; chunk <= 30; ++chunk) {
                    SCOPED_TRACE(::testing::Message() << "at " << at << " chunk " << chunk);
                    const bool startsFile = at == 0;
                    const bool endsFile = at + 3 == content.size();
                    EXPECT_EQ(scan(bytes, text, StartsWith, Matched, chunk), bounded || startsFile);
                    EXPECT_EQ(scan(bytes, text, EndsWith, Ignored, chunk), bounded || endsFile);
                    EXPECT_TRUE(scan(bytes, "CAT", AnyOccurrence, Ignored, chunk));
                }
            }
        }
    }
}

TEST_F(Utf16ScanTest, CancelStopsTheScan)
{
    FileScanner scanner(buffers, 8);
    int asked = 0;
    scanner.keepGoing = [&] { return ++asked < 2; };
    scanner.setSearch("needle", AnyOccurrence, Matched);
    const std::string path = (directory.path() / "long").string();
    std::ofstream(path, std::ios::binary) << utf16(std::u16string(100, u'.') + u"needle", Utf16Order::LittleEndian);
    EXPECT_FALSE(scanner.containsText(path));
    EXPECT_EQ(asked, 2);
}

// Its ASCII letters make zero bytes, yet a file with a UTF-16 mark is text: skipping binary
// files keeps it, whether the zero byte test reads the file itself or looks at the first read.
TEST_F(Utf16ScanTest, BinarySkipKeepsUtf16Files)
{
    FileLimits limits(0, true);
    SearchBuffers large = SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, LargeFileBufferSize);
    for (SearchBuffers* searched : {&buffers, &large}) {
        FileScanner scanner(*searched, searched->FileBufferSize - 1);
        scanner.limits = &limits;
        scanner.setSearch("needle", AnyOccurrence, Matched);
        const std::string text = (directory.path() / "text").string();
        const std::string binary = (directory.path() / "binary").string();
        std::ofstream(text, std::ios::binary) << utf16(u"a needle", Utf16Order::BigEndian);
        std::ofstream(binary, std::ios::binary) << std::string("\xFE\0 needle", 9);
        EXPECT_TRUE(scanner.containsText(text));
        EXPECT_FALSE(scanner.containsText(binary));
    }
    EXPECT_EQ(limits.binaryCount(), 2u);
}

// Files without a UTF-16 mark are searched as bytes: a UTF-8 mark is no word
// character, and neither is a byte of a Windows-1252 or KOI8-R letter.
TEST_F(Utf16ScanTest, OtherFilesAreSearchedAsBytes)
{
    EXPECT_TRUE(scan("\xEF\xBB\xBF"
                     "cat",
        "cat", WholeWord, Matched));
    EXPECT_TRUE(scan("caf\xE9", "CAF\xE9", AnyOccurrence, Ignored));
    EXPECT_TRUE(scan("\x80"
                     "cat\x93",
        "cat", WholeWord, Matched));
    EXPECT_TRUE(scan("\xF0\xD2\xC9\xD7\xC5\xD4", "\xD2\xC9", AnyOccurrence, Matched));
    EXPECT_TRUE(scan("\xF0"
                     "cat\xD4",
        "cat", WholeWord, Matched));
    EXPECT_TRUE(scan(std::string("\xFE\0c\0a", 5), std::string("c\0a", 3), AnyOccurrence, Matched));
}

} // namespace
