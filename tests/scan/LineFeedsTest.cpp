#include "scan/LineFeeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct FeedCase {
    std::size_t length;
    std::size_t every; // a line feed every so many bytes
    std::size_t skip;  // counted from this byte on
};

class LineFeedsTest : public ::testing::TestWithParam<FeedCase> {
};

// Around the sixteen-byte blocks and the counters' sum every 255 of them, from unaligned starts.
TEST_P(LineFeedsTest, CountsAsTheBytesDo)
{
    std::string bytes(GetParam().length, 'x');
    for (std::size_t i = 0; i < bytes.size(); i += GetParam().every)
        bytes[i] = '\n';
    const char* const begin = bytes.data() + std::min(GetParam().skip, bytes.size());
    const char* const end = bytes.data() + bytes.size();
    EXPECT_EQ(countLineFeeds(begin, end), static_cast<std::size_t>(std::count(begin, end, '\n')));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lengths, LineFeedsTest, ::testing::Values(
    FeedCase{0, 1, 0}, FeedCase{15, 1, 0}, FeedCase{16, 1, 0}, FeedCase{17, 3, 1},
    FeedCase{255 * 16, 1, 0}, FeedCase{255 * 16 + 1, 1, 0}, FeedCase{256 * 16 + 7, 1, 3},
    FeedCase{100000, 7, 5}, FeedCase{100000, 100001, 0}));
// clang-format on

} // namespace
