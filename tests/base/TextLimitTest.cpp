/*
 * Checks that cutText counts UTF-8 characters, 255 by default, without splitting one: 300 two-byte
 * characters leave 510 bytes.
 */
#include "base/TextLimit.h"

#include <gtest/gtest.h>

TEST(TextLimit, CutsAtCharactersNotBytes)
{
    EXPECT_EQ(cutText(std::string(300, 'x')), std::string(255, 'x'));
    EXPECT_EQ(cutText("short"), "short");
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "\xc3\xa9";
    const std::string cut = cutText(accented);
    EXPECT_EQ(cut.size(), 510u);
    // The literal is in two pieces because "\xa9cd" would read as one hex escape.
    EXPECT_EQ(cutText("ab\xc3\xa9"
                      "cd",
                  3),
        "ab\xc3\xa9");
}
