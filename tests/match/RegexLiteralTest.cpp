/*
 * Checks which plain text RegexLiteral::of draws from a pattern: a run of characters that must
 * occur in whatever the pattern matches, or an empty string if there is none to rely on. The
 * result also tells whether that text is to be compared ignoring case and whether the pattern can
 * match a lone byte.
 */
#include "match/RegexLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LiteralCase {
    const char* pattern;
    bool ignoreCase;
    std::string literal;
    // Can differ from the option passed in, as inline flags win: (?-i)Linux with ignoreCase true
    // gives false.
    bool ignoresCase;
};

class RegexLiteralTest : public ::testing::TestWithParam<LiteralCase> {
};

// Of several runs the longest is taken, the first on a tie: abc{0}de has ab and de left, as c does
// not occur, and gives ab.
TEST_P(RegexLiteralTest, TakesTheLongestTextEveryMatchHolds)
{
    const LiteralCase& c = GetParam();
    const RegexLiteral literal = RegexLiteral::of(c.pattern, c.ignoreCase);
    EXPECT_EQ(literal.text, c.literal);
    EXPECT_EQ(literal.ignoresCase, c.ignoresCase);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, RegexLiteralTest, ::testing::Values(
    LiteralCase{"PM_RESUME", false, "PM_RESUME", false},
    LiteralCase{"spin_lock_irq(save|restore)", false, "spin_lock_irq", false},
    LiteralCase{"struct [a-z_]+_operations", false, "_operations", false},
    LiteralCase{"[A-Z]{4,}_DEBUG", false, "_DEBUG", false},
    LiteralCase{"(?i)copyright .* linux", false, "copyright ", true},
    LiteralCase{"(?-i)Linux", true, "Linux", false},
    LiteralCase{"a|bcd", false, "", false},
    LiteralCase{"abcx?yz", false, "abc", false},
    LiteralCase{"abcx*yz", false, "abc", false},
    LiteralCase{"abc{0}de", false, "ab", false},
    LiteralCase{"ab{2,}cd", false, "ab", false},
    LiteralCase{"x\\.y\\x41BCDE", false, "BCDE", false},
    LiteralCase{"\\Qa+b\\E", false, "", false},
    LiteralCase{"[(|)]abc", false, "abc", false},
    LiteralCase{"ab(?i)cdef", false, "ab", false},
    LiteralCase{"\\pLabc\\p{Greek}de", false, "abc", false},
    LiteralCase{"desks", true, "de", true},
    LiteralCase{"caf\xC3\xA9s", false, "caf", false},
    LiteralCase{"a{,2}bc", false, "a{,2}bc", false}));
// clang-format on

TEST(RegexLiteralTest, AnyByteAsksForOneLineAtATime)
{
    // \C matches a single byte; in the second pattern the backslash is itself escaped, so C is a
    // plain letter.
    EXPECT_TRUE(RegexLiteral::of("ab\\Ccd", false).matchesAnyByte);
    EXPECT_FALSE(RegexLiteral::of("ab\\\\Ccd", false).matchesAnyByte);
}

} // namespace
