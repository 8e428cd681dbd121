/*
 * Checks how LineReader cuts a file into spans when reads end at awkward places: inside a line,
 * between a carriage return and its line feed, or within a UTF-16 unit. Each row fixes the read
 * size and the expected spans, and runs with both values of LineReader::End, which must give the
 * same spans. The test opens the file itself, starts the reader at offset 0 and calls next until
 * it returns false.
 */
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

struct EdgeCase {
    const char* name;
    std::string content;
    std::size_t readSize; // every read's
    std::size_t longestLine;
    std::vector<std::string> spans;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EdgeCase.
void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr std::size_t Unlimited = 1 << 20;

// The UTF-16 cases' marked files: "a\n", a surrogate pair, "b\r\n".
const std::string LittleUnits("\xFF\xFE"
                              "a\0\n\0"
                              "\x3D\xD8\x00\xDE"
                              "b\0\r\0\n\0",
    16);
// The same text as LittleUnits with each unit's high byte first. The length is given because the
// zero bytes would otherwise end the string.
const std::string BigUnits("\xFE\xFF"
                           "\0a\0\n"
                           "\xD8\x3D\xDE\x00"
                           "\0b\0\r\0\n",
    16);
// One span a line, as small reads give. The literal is split before the b, which would otherwise
// be taken as part of the hex escape.
const std::vector<std::string> UnitsAsUtf8 = {"a\n", "\xF0\x9F\x98\x80"
                                                     "b\r\n"};

// With reads of 6, the first brings "abc\nde": "abc\n" is handed out, and "de" waits for the next
// read to complete "defgh\n". With reads of 4 and a longest line of 6, the ten digits come in
// pieces, the first being 8 bytes, two whole reads.
const EdgeCase EdgeCases[] = {
    {"LineAcrossTheEdge", "abc\ndefgh\nij\n", 6, Unlimited, {"abc\n", "defgh\n", "ij\n"}},
    {"LinesEndAtTheEdge", "ab\ncd\nef\n", 3, Unlimited, {"ab\n", "cd\n", "ef\n"}},
    {"LineLongerThanTheChunk", "0123456789abc\nx", 4, Unlimited, {"0123456789abc\n", "x"}},
    {"LineLongerThanTheLongestInPieces", "0123456789\nz\n", 4, 6, {"01234567", "89\n", "z\n"}},
    {"NoFinalLineFeed", "one\ntwo", 5, Unlimited, {"one\n", "two"}},
    {"OnlyALineFeed", "\n", 4, Unlimited, {"\n"}},
    {"CrlfSplitAtTheEdge", "ab\r\ncd\r\n", 3, Unlimited, {"ab\r\n", "cd\r\n"}},
    {"EmptyFile", "", 4, Unlimited, {}},
    {"Utf16UnitsSplitAtTheEdge", LittleUnits, 3, Unlimited, UnitsAsUtf8},
    {"Utf16SurrogatePairSplitAtTheEdge", LittleUnits, 5, Unlimited, UnitsAsUtf8},
    {"Utf16BigEndianSplitAtTheEdge", BigUnits, 3, Unlimited, UnitsAsUtf8},
    {"Utf16InOneRead", BigUnits, 64, Unlimited, {"a\n\xF0\x9F\x98\x80"
                                                 "b\r\n"}},
};

class LineReaderTest : public ::testing::TestWithParam<std::tuple<EdgeCase, LineReader::End>> {
protected:
    TemporaryDirectory directory{"linereader"};
};

// The spans the reader hands out for each edge a read can cut, whichever read ends the file.
TEST_P(LineReaderTest, HandsOutWholeLinesWhereverAReadEnds)
{
    const auto& [c, end] = GetParam();
    const std::string path = (directory.path() / "file").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
    const int fileHandle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fileHandle, 0);
    std::vector<char> buffer;
    LineReader lines(buffer, c.readSize, c.readSize, c.longestLine);
    lines.start(fileHandle, 0, end);
    std::vector<std::string> spans;
    std::size_t readUpTo = 0;
    for (std::string_view span; lines.next(span);) {
        // UTF-16 text is handed out as UTF-8, so span sizes no longer add up to file offsets: the
        // 16-byte files yield 9 bytes.
        if (!lines.utf16()) {
            EXPECT_EQ(lines.offsetOf(span.data()), static_cast<off_t>(readUpTo));
        }
        readUpTo += span.size();
        // A string_view owns no bytes, so the span is copied before next is called again.
        spans.emplace_back(span);
    }
    EXPECT_FALSE(lines.failed());
    EXPECT_EQ(spans, c.spans);
    close(fileHandle);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, LineReaderTest,
    ::testing::Combine(::testing::ValuesIn(EdgeCases),
        ::testing::Values(LineReader::End::AtShortRead, LineReader::End::AtEmptyRead)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == LineReader::End::AtShortRead ? "AtShortRead" : "AtEmptyRead");
    });
// clang-format on

} // namespace
