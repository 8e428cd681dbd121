#include "match/MaskMatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

class MaskMatcherCases : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskMatcherCases, MatchesTheWholeName)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(MaskMatcher(c.mask).matches(c.name), c.matches)
        << "mask \"" << c.mask << "\" name \"" << c.name << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Masks, MaskMatcherCases,
    ::testing::Values(
        // "*.*" is every name, also one without a dot.
        MaskCase{"*.*", "readme", true}, MaskCase{"*.*", "a.b.c", true},
        MaskCase{"*.*", ".profile", true},
        // Elsewhere a dot is an ordinary character.
        MaskCase{"*.", "readme", false}, MaskCase{"a*.*", "abc", false},
        MaskCase{"*", "anything.at.all", true}, MaskCase{"**", "x", true},
        // Suffix masks, ignoring ASCII case on both sides.
        MaskCase{"*.c", "main.c", true}, MaskCase{"*.c", "main.cpp", false},
        MaskCase{"*.C", "MAIN.c", true}, MaskCase{"*.cpp", "x.CpP", true},
        MaskCase{"*.c", "c", false}, MaskCase{"*.c", ".c", true},
        // Literal names compare whole and ignore case.
        MaskCase{"Makefile", "makefile", true}, MaskCase{"Makefile", "Makefile.am", false},
        MaskCase{"make", "Makefile", false},
        // "?" is exactly one character.
        MaskCase{"?.c", "a.c", true}, MaskCase{"?.c", ".c", false}, MaskCase{"?.c", "ab.c", false},
        MaskCase{"a?c", "abc", true}, MaskCase{"???", "ab", false},
        // ... and one character is one UTF-8 sequence, also at the name's end.
        MaskCase{"caf?", "caf\xC3\xA9", true}, MaskCase{"caf??", "caf\xC3\xA9", false},
        MaskCase{"?", "\xE2\x82\xAC", true}, MaskCase{"?", "\xF0\x9F\x98\x80", true},
        MaskCase{"*?", "\xC3\xA9", true}, MaskCase{"a*??", "a\xC3\xA9", false},
        // Bytes that are not UTF-8 are characters of their own.
        MaskCase{"caf?", "caf\xE9", true}, MaskCase{"??", "\xC3\x41", true},
        // A mask that is not UTF-8 is matched byte by byte, in every shape alike.
        MaskCase{"*\x80", "\xC3\x80", true}, MaskCase{"**\x80", "\xC3\x80", true},
        MaskCase{"*\xC3*\xA9", "\xC3\xC3\xA9", true}, MaskCase{"?\x80", "\xC3\x80", true},
        MaskCase{"\xC3?", "\xC3\xA9", true}, MaskCase{"??\xA9", "\xC3\xA9", false},
        MaskCase{"\x80", "\xC3\x80", false}, MaskCase{"\xC3*", "\xC3\xA9", true},
        // Only ASCII letters fold: other bytes compare as they are.
        MaskCase{"\xC3\xA9.txt", "\xC3\x89.txt", false}, MaskCase{"[a].c", "[A].c", true},
        MaskCase{"[ab].c", "a.c", false},
        // Stars anywhere, with backtracking.
        MaskCase{"a*b*c", "aXbYc", true}, MaskCase{"a*b*c", "aXbYcZ", false},
        MaskCase{"*ab", "aaab", true}, MaskCase{"*a*a*a*", "banana", true},
        MaskCase{"*a*a*a*a*", "banana", false}, MaskCase{"test_*.?pp", "test_walk.cpp", true},
        MaskCase{"*.tar.*", "linux.tar.xz", true}, MaskCase{"*.tar.*", "linux.tarxz", false},
        // Twenty stars among eighty characters: one resumption point, no search of every way.
        MaskCase{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*c*b",
            "caaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false},
        // An empty mask matches nothing.
        MaskCase{"", "", false}, MaskCase{"", "a", false}));
// clang-format on

TEST(MaskMatcherCopies, CopiesMatchAlike)
{
    const MaskMatcher original("*.h");
    const MaskMatcher copy = original;
    EXPECT_TRUE(copy.matches("a.H"));
    EXPECT_FALSE(copy.matches("a.hpp"));
}

} // namespace
