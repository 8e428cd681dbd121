/*
 * Writes small UTF-16 files in both byte orders and checks that reading them gives the same text
 * as UTF-8 would. The first suite drives LineReader alone and compares its joined spans with
 * literal UTF-8. The second and third search a UTF-16 file and its UTF-8 twin through HitFinder,
 * which reports lines, and FileScanner, which only says yes or no, and demand that the answers
 * agree. Tables of cases are crossed with byte order and with read sizes, odd ones included, so
 * that a code unit gets cut at the end of a read.
 */
#include "scan/FileScanner.h"
#include "scan/HitFinder.h"
#include "scan/LineReader.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr auto Little = Utf16Order::LittleEndian;
constexpr auto Big = Utf16Order::BigEndian;

// The mark of the order, then the text's code units; then bytes as they are (an odd last one).
std::string utf16(std::u16string_view text, Utf16Order order, std::string_view rawEnd = {})
{
    // The mark is itself U+FEFF in the order chosen: FE FF for big-endian, FF FE for
    // little-endian.
    std::string bytes = order == Big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // U+041F splits into high 0x04 and low 0x1F, which is stored as 04 1F in big-endian order
        // and as 1F 04 in little-endian order.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += order == Big ? high : low;
        bytes += order == Big ? low : high;
    }
    // A rawEnd of one byte makes the file's size odd, because the mark and the units always add up
    // to an even number of bytes.
    return bytes += rawEnd;
}

std::string orderName(Utf16Order order)
{
    return order == Big ? "BigEndian" : "LittleEndian";
}

// Has no gtest base of its own, so that fixtures with different parameter types can inherit it
// next to TestWithParam.
class Utf16Files {
protected:
    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = (directory.path() / name).string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole content is on disk before the path is handed to a reader.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    TemporaryDirectory directory{"utf16lines"};
};

// Odd sizes, so that reads cut code units and surrogate pairs.
constexpr std::size_t OddRead = 15;
// Given to FileScanner as its chunk size, while OddRead goes to HitFinder and LineReader. An odd
// read that starts on a code unit ends in the middle of one: 15 bytes are seven units and half of
// an eighth.
constexpr std::size_t OddChunk = 23;

// The file is made of units and rawEnd; utf8 is what the reader must give back for it, without the
// mark and without an odd last byte.
struct LinesCase {
    const char* name;
    std::u16string units;
    std::string rawEnd;
    std::string utf8;
};

// gtest finds this overload by the argument's type and prints the case's name on a failure,
// instead of the bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

// A surrogate without its partner is expected as U+FFFD, the bytes EF BF BD. The literal is split
// before "b" because a hex escape takes every hex digit that follows it, and b is one. The strings
// with a zero unit are given their length 3, since a plain literal would stop at the zero.
const LinesCase LinesCases[] = {
    {"AsciiAndCrlf", u"one\ntwo\r\n\nthree", "", "one\ntwo\r\n\nthree"},
    {"NonAscii", u"\u041F\u0440\u0438\n\u4E2D\u6587\n", "", "\xD0\x9F\xD1\x80\xD0\xB8\n\xE4\xB8\xAD\xE6\x96\x87\n"},
    {"SurrogatePairs", u"x\U0001F600\n\U0001F600\U0001F600", "", "x\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    {"LoneSurrogates", std::u16string{u'a', 0xDC00, u'b', 0xD800, u'\n', 0xD83D}, "",
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD\n\xEF\xBF\xBD"},
    {"OddLastByteLeftOut", u"ab\ncd", "x", "ab\ncd"},
    {"ZeroUnitIsCharacter", std::u16string(u"a\0b", 3), "", std::string("a\0b", 3)},
    {"LongLineInPieces", std::u16string(40, u'z') + u"\nend", "", std::string(40, 'z') + "\nend"},
    {"MarkOnly", u"", "", ""},
};

// Far below the 40 letters of LongLineInPieces, so that case goes past the limit. The test accepts
// a span without a line end in mid-file only from this many bytes on.
constexpr std::size_t LongestLine = 8;

class Utf16LinesTest : public Utf16Files,
                       public ::testing::TestWithParam<std::tuple<LinesCase, Utf16Order, std::size_t>> {};

TEST_P(Utf16LinesTest, GivesTheCharactersAsUtf8InWholeLines)
{
    // The file is opened at its start, so the reader meets the mark first; as no expected text
    // holds one, it must be left out of the spans.
    const auto& [c, order, readSize] = GetParam();
    const int fileHandle = open(write("file", utf16(c.units, order, c.rawEnd)).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fileHandle, 0);
    std::vector<char> buffer;
    LineReader lines(buffer, readSize, readSize, LongestLine);
    lines.startUtf16(fileHandle, order, LineReader::End::AtEmptyRead);
    std::vector<std::string> spans;
    // The spans are copied into strings because a string_view does not own its characters, and the
    // checks run after the reader has moved on.
    for (std::string_view span; lines.next(span);)
        spans.emplace_back(span);
    close(fileHandle);
    // The loop ends as soon as next() gives false, so this check is what keeps a failed read from
    // passing as a short file.
    EXPECT_FALSE(lines.failed());
    std::string joined;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::string& span = spans[i];
        EXPECT_FALSE(span.empty());
        // Written as i + 1 so that nothing is subtracted from an unsigned size. For MarkOnly there
        // are no spans, the loop does not run and joined stays empty, as expected.
        const bool isLast = i + 1 == spans.size();
        const bool longPiece = span.size() >= LongestLine && span.find('\n') == std::string::npos;
        // A span may lack a final line end in two cases only: it is the last of the file, or it is
        // a piece of a line too long to be held whole. Anything else means a line was cut at the
        // edge of a read.
        EXPECT_TRUE(span.back() == '\n' || isLast || longPiece) << i << ": " << span;
        joined += span;
    }
    EXPECT_EQ(joined, c.utf8);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf16LinesTest,
    ::testing::Combine(::testing::ValuesIn(LinesCases), ::testing::Values(Little, Big),
        ::testing::Values(std::size_t{2}, std::size_t{3}, OddRead, HitFinder::ReadSize)),
    [](const auto& info) {
        // gtest wants unique names of letters, digits and underscores, so all three parameters go
        // in, as in "NonAsciiLittleEndian15".
        return std::string(std::get<0>(info.param).name) + orderName(std::get<1>(info.param))
            + std::to_string(std::get<2>(info.param));
    });
// clang-format on

// Each reported line as "N:text[mark]...", or "N:text" and its context as "N-text".
std::vector<std::string> hitsOf(const std::string& path, const std::string& text, SearchType type,
    LetterCase letterCase, std::size_t readSize)
{
    HitFinder finder(readSize);
    finder.setSearch(text, type, letterCase);
    std::vector<std::string> hits;
    const HitFinder::Result result = finder.find(path, [&](const HitLine& line) {
        std::string shown = std::to_string(line.number) + (line.isContext ? "-" : ":") + std::string(line.text);
        // Offsets and lengths are applied to line.text, so they count bytes of that text and not
        // UTF-16 units of the file.
        for (const auto& [offset, length] : line.marks)
            shown += '[' + std::string(line.text.substr(offset, length)) + ']';
        hits.push_back(shown);
        return true;
    });
    // A non-fatal check: the hits gathered so far are still returned, and the caller's comparison
    // shows them too.
    EXPECT_EQ(result, HitFinder::Result::Done);
    return hits;
}

bool listed(const std::string& path, const std::string& text, SearchType type, LetterCase letterCase,
    std::size_t chunkSize)
{
    // Declared before the scanner that is built on them, so the buffers are destroyed after it.
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner(buffers, chunkSize);
    scanner.setSearch(text, type, letterCase);
    return scanner.containsText(path);
}

// text and utf8Text differ only in TextNotUtf8IsOneCharacterPerByte: the typed byte E9 is not
// valid UTF-8 and stands for U+00E9, which the UTF-8 twin holds as C3 A9 and must be searched for
// in that form.
struct HitsCase {
    const char* name;
    std::u16string units;
    std::string rawEnd;
    std::string text;     // as typed
    std::string utf8Text; // the same text as UTF-8
};

void PrintTo(const HitsCase& c, std::ostream* out)
{
    *out << c.name;
}

// No expected hits are listed, since the search of the UTF-8 twin supplies them. The neighbours of
// "needle" vary so that the four search types differ: in Ascii, "needles" suits StartsWith and
// "xneedle" suits EndsWith, but neither is a whole word.
const HitsCase HitsCases[] = {
    {"Ascii", u"a needle\nNEEDLE here\nneedles\nxneedle\nx Needle", "", "needle", "needle"},
    {"NonAsciiNeighbours", u"caf\u00E9 \u00E9needle\u00E9\n\u041Fneedle\nneedle\u4E2D\n\U0001F600needle", "",
        "needle", "needle"},
    {"NonAsciiText", u"CAF\u00C9\ncaf\u00E9\nCaf\u00E9s\nxcaf\u00E9", "", "caf\xC3\xA9", "caf\xC3\xA9"},
    {"Crlf", u"needle\r\nx\r\n\r\nNeedle\r\nneedler\r\n", "", "needle", "needle"},
    {"UnitsSplitByReads", std::u16string(u"0123456\u00E9needle\n") + u"\u4E2D\u4E2Dneedles\n\U0001F600neEdle\U0001F600" + u"abcdefghijk\n" + u"xxneedle",
        "", "needle", "needle"},
    {"OddLastByte", u"needle\nneedle", "\x41", "needle", "needle"},
    {"LoneSurrogateIsNoWordChar", std::u16string{u'a', 0xD800} + u"needle" + std::u16string{0xDC00}, "", "needle",
        "needle"},
    {"TextNotUtf8IsOneCharacterPerByte", u"caf\u00E9\nCAF\u00E9 x", "", "caf\xE9", "caf\xC3\xA9"},
    {"MarkOnly", u"", "", "needle", "needle"},
};

// Regular expressions are left out here; they have a suite of their own below.
constexpr SearchType LiteralTypes[] = {SearchType::AnyOccurrence, SearchType::WholeWord, SearchType::StartsWith,
    SearchType::EndsWith};

class Utf16HitsTest : public Utf16Files,
                      public ::testing::TestWithParam<std::tuple<HitsCase, Utf16Order, LetterCase, bool>> {};

// For every literal search type: the hits of the UTF-16 file are those of the same text as UTF-8,
// and the file has some exactly when the run lists it.
TEST_P(Utf16HitsTest, FindsTheLinesTheRunWouldList)
{
    const auto& [c, order, letterCase, smallReads] = GetParam();
    const std::string path = write("utf16", utf16(c.units, order, c.rawEnd));
    // The twin is always built from the little-endian form, whatever order is under test, because
    // the text is the same. substr(2) takes off the mark, which would otherwise become a character
    // of the UTF-8 file.
    const std::string asUtf8 = write("utf8", Utf16::toUtf8(utf16(c.units, Little, c.rawEnd).substr(2), Little));
    const std::size_t readSize = smallReads ? OddRead : HitFinder::ReadSize;
    const std::size_t chunkSize = smallReads ? OddChunk : FileScanner::ChunkSize;
    for (const SearchType type : LiteralTypes) {
        // Names the search type in a failure, as all four run within one test.
        SCOPED_TRACE(static_cast<int>(type));
        const std::vector<std::string> hits = hitsOf(path, c.text, type, letterCase, readSize);
        EXPECT_EQ(hits, hitsOf(asUtf8, c.utf8Text, type, letterCase, readSize));
        EXPECT_EQ(listed(path, c.text, type, letterCase, chunkSize), !hits.empty());
        // Two empty lists would agree as well, so the broadest type has to find something.
        // MarkOnly has no units, hence nothing to find, and is exempt.
        if (type == SearchType::AnyOccurrence && !c.units.empty()) {
            EXPECT_FALSE(hits.empty()) << "a case that finds nothing shows nothing";
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf16HitsTest,
    ::testing::Combine(::testing::ValuesIn(HitsCases), ::testing::Values(Little, Big),
        ::testing::Values(LetterCase::Folded, LetterCase::AsStored), ::testing::Bool()),
    [](const auto& info) {
        // The last part is empty for the regular sizes, as in "CrlfBigEndianFolded" against
        // "CrlfBigEndianFoldedSmallReads".
        return std::string(std::get<0>(info.param).name) + orderName(std::get<1>(info.param))
            + (std::get<2>(info.param) == LetterCase::Folded ? "Folded" : "AsStored")
            + (std::get<3>(info.param) ? "SmallReads" : "");
    });
// clang-format on

// Lines with a mix of what patterns can trip on: letters outside ASCII, a pair of surrogates,
// CRLF, an empty line, a line longer than a small read.
const std::u16string RegexFixture = u"needle\r\n"
                                    u"Caf\u00E9 NEEDLE\n"
                                    u"\n"
                                    u"\u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600 smile\n"
                                    u"a fairly long line that crosses a read or two: needle\n"
                                    u"needles";

struct RegexCase {
    const char* name;
    std::string pattern;
    LetterCase letterCase;
};

void PrintTo(const RegexCase& c, std::ostream* out)
{
    *out << c.name;
}

// Rows carry no expected result either: NoMatch passes with both lists empty. "Caf.\\s" is there
// for the width of a character: the dot has to take the whole é, two bytes in UTF-8, for the blank
// after it to match.
const RegexCase RegexCases[] = {
    {"Literal", "ne+dle", LetterCase::AsStored},
    {"IgnoringCase", "needle", LetterCase::Folded},
    {"WholeLine", "^needle$", LetterCase::AsStored},
    {"CarriageReturnBeforeLineEnd", "needle\\r$", LetterCase::AsStored},
    {"WordBoundary", "\\bneedle\\b", LetterCase::Folded},
    {"NonAsciiFolded", "CAF\xC3\x89", LetterCase::Folded},
    {"AnyCharacterIsOneCharacter", "Caf.\\s", LetterCase::AsStored},
    {"SurrogatePair", "\\x{1F600}", LetterCase::AsStored},
    {"UnicodeClass", "\\p{Cyrillic}{3,}", LetterCase::AsStored},
    {"EmptyLine", "^$", LetterCase::AsStored},
    {"NoMatch", "haystack", LetterCase::Folded},
};

class Utf16RegexTest : public Utf16Files,
                       public ::testing::TestWithParam<std::tuple<RegexCase, Utf16Order, bool>> {};

// The scanner's answer on the UTF-8 twin is the reference: the scanner on the UTF-16 file must
// repeat it, and the UTF-16 hit list must be non-empty exactly when it is true. The hit lists are
// also compared line by line.
TEST_P(Utf16RegexTest, MatchesAsTheSameTextInUtf8)
{
    const auto& [c, order, smallReads] = GetParam();
    const std::string path = write("utf16", utf16(RegexFixture, order));
    const std::string asUtf8 = write("utf8", Utf16::toUtf8(utf16(RegexFixture, Little).substr(2), Little));
    const std::size_t readSize = smallReads ? OddRead : HitFinder::ReadSize;
    const std::size_t chunkSize = smallReads ? OddChunk : FileScanner::ChunkSize;
    constexpr auto Regex = SearchType::RegularExpression;
    const bool listedAsUtf8 = listed(asUtf8, c.pattern, Regex, c.letterCase, chunkSize);
    EXPECT_EQ(listed(path, c.pattern, Regex, c.letterCase, chunkSize), listedAsUtf8);
    const std::vector<std::string> hits = hitsOf(path, c.pattern, Regex, c.letterCase, readSize);
    EXPECT_EQ(hits, hitsOf(asUtf8, c.pattern, Regex, c.letterCase, readSize));
    EXPECT_EQ(!hits.empty(), listedAsUtf8);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf16RegexTest,
    ::testing::Combine(::testing::ValuesIn(RegexCases), ::testing::Values(Little, Big), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + orderName(std::get<1>(info.param))
            + (std::get<2>(info.param) ? "SmallReads" : "");
    });
// clang-format on

} // namespace
