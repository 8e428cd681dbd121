#include "match/MaskList.h"

#include <gtest/gtest.h>

using Masks = std::vector<std::string>;

TEST(MaskList, SplitsAtEverySemicolonKeepingEmptyParts)
{
    EXPECT_EQ(splitMaskText("*.c;*.cpp;*.h"), (Masks{"*.c", "*.cpp", "*.h"}));
    EXPECT_EQ(splitMaskText("*.*"), Masks{"*.*"});
    EXPECT_EQ(splitMaskText(""), Masks{""});
    EXPECT_EQ(splitMaskText("a;;b;"), (Masks{"a", "", "b", ""}));
    EXPECT_EQ(splitMaskText(" *.c ; *.h"), (Masks{" *.c ", " *.h"}));
}
