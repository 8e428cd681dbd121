/*
 * Pins down the comparison that sorts result paths: ASCII letters compare without regard to case,
 * and bytes decide between paths that are otherwise equal.
 */
#include "base/ResultOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(ResultOrder, IgnoresAsciiCaseAndBreaksTiesByBytes)
{
    std::vector<std::string> paths{"/t/b.c", "/t/A.c", "/t/a.c", "/t/a.C", "/t/ab", "/t/a", "/t/\xc3\xa9.c",
        "/t/B.c", "/t/_x"};
    std::sort(paths.begin(), paths.end(), resultPrecedes);
    // "_" (0x5F) comes before the letters because case is folded to lower: 'a' is 0x61, while 'A'
    // is 0x41.
    const std::vector<std::string> expected{"/t/_x", "/t/a", "/t/A.c", "/t/a.C", "/t/a.c", "/t/ab",
        "/t/B.c", "/t/b.c", "/t/\xc3\xa9.c"};
    EXPECT_EQ(paths, expected);
}

TEST(ResultOrder, IsAStrictOrder)
{
    EXPECT_FALSE(resultPrecedes("/x/a", "/x/a"));
    EXPECT_TRUE(resultPrecedes("/x/A", "/x/a"));
    EXPECT_FALSE(resultPrecedes("/x/a", "/x/A"));
}
