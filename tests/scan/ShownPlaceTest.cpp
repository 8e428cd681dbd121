/*
 * Checks ShownPlace::of, which turns a place found by the search into the line, column and length
 * a viewer shows. The two count differently: the search ends lines at line feeds and counts bytes,
 * while the expected values also end lines at lone carriage returns and count UTF-16 units. Each
 * row writes a file, converts one place and compares all four results.
 */
#include "scan/ShownPlace.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr std::size_t Chunk = 256 * 1024;

struct PlaceCase {
    const char* name;
    std::string content;
    TextPlace place; // the engine's: line feeds end lines, columns in the line's bytes
    ShownEncoding encoding;
    int line;
    int column;
    int length;
    // The file offset just past the match, in the file's own bytes: 4 + 6 = 10 for the first row.
    std::uint64_t loadedBy;
};

// Writes the little-endian mark, then each unit with its low byte first.
std::string utf16(const std::u16string& units)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const PlaceCase PlaceCases[] = {
    {"LineFeeds", "a\nb\nneedle\n", {3, 0, 6}, ShownEncoding::Utf8, 3, 0, 6, 10},
    {"LoneCarriageReturns", "a\rb\rneedle\n", {1, 4, 6}, ShownEncoding::Utf8, 3, 0, 6, 10},
    {"CrLf", "x\r\nab needle\r\n", {2, 3, 6}, ShownEncoding::Utf8, 2, 3, 6, 12},
    {"LoneCrAtAChunkEnd", std::string(Chunk - 1, 'x') + "\ry\nneedle\n", {2, 0, 6}, ShownEncoding::Latin1, 3, 0, 6,
        Chunk + 8},
    {"CrLfAcrossAChunkEnd", std::string(Chunk - 1, 'x') + "\r\nneedle\n", {2, 0, 6}, ShownEncoding::Latin1, 2, 0, 6,
        Chunk + 7},
    {"ByteOrderMark", "\xEF\xBB\xBFneedle\n", {1, 3, 6}, ShownEncoding::Utf8WithMark, 1, 0, 6, 9},
    {"Latin1ReadsBytes", "\xC3\xA9 needle\n\xFF\n", {1, 3, 6}, ShownEncoding::Latin1, 1, 3, 6, 9},
    {"Utf8BeyondTheBasicPlane", "\xF0\x9F\x98\x80 needle\n", {1, 5, 6}, ShownEncoding::Utf8, 1, 3, 6, 11},
    {"Utf16", utf16(u"a\r\nb\rn\u00E9edle\n"), {2, 2, 7}, ShownEncoding::Utf16, 3, 0, 6, 24},
};

class ShownPlaceTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    TemporaryDirectory directory{"shownplace"};
};

// The viewer's line, column and length of a place the search found, however the viewer ends
// and decodes the lines around it.
TEST_P(ShownPlaceTest, CountsAsTheViewerShowsTheFile)
{
    const PlaceCase& c = GetParam();
    const std::string path = (directory.path() / "file").string();
    std::ofstream(path, std::ios::binary) << c.content;
    const std::optional<ShownPlace> shown = ShownPlace::of(path, c.place, c.encoding);
    // Stops here on an empty result, which the lines below would dereference.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->line, c.line);
    EXPECT_EQ(shown->column, c.column);
    EXPECT_EQ(shown->length, c.length);
    EXPECT_EQ(shown->loadedBy, c.loadedBy);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ShownPlaceTest, ::testing::ValuesIn(PlaceCases),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ShownPlace, NoneWhereTheViewerReadsTheFileByAnotherRule)
{
    TemporaryDirectory directory{"shownplace"};
    const std::string path = (directory.path() / "file").string();
    std::ofstream(path, std::ios::binary) << utf16(u"needle\n");
    EXPECT_FALSE(ShownPlace::of(path, {1, 0, 6}, ShownEncoding::Latin1));
    EXPECT_FALSE(ShownPlace::of(path, {2, 0, 6}, ShownEncoding::Utf16));
}

} // namespace
