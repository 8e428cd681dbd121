#include "walk/IgnoreRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Verdict = IgnoreRules::Verdict;

struct RuleCase {
    const char* rules; // the file's text
    const char* path;  // relative to the file's directory
    bool isDirectory;
    Verdict verdict;
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << '"' << c.rules << "\" on \"" << c.path << (c.isDirectory ? "/\"" : "\"");
}

class IgnoreRulesCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IgnoreRulesCases, JudgeAsGitDoes)
{
    const RuleCase& c = GetParam();
    const std::string_view path = c.path;
    const std::string_view name = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(IgnoreRules::parse(c.rules).judge(path, name, c.isDirectory), c.verdict);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, IgnoreRulesCases,
    ::testing::Values(
        // A pattern without a slash is a name at any depth; letter case counts.
        RuleCase{"*.o", "a/b/c.o", false, Verdict::Ignored}, RuleCase{"*.o", "c.O", false, Verdict::Unmatched},
        RuleCase{"core", "src/core", true, Verdict::Ignored}, RuleCase{"core", "core.c", false, Verdict::Unmatched},
        // The last rule that matches decides; "!" keeps.
        RuleCase{"*.o\n!keep.o", "x/keep.o", false, Verdict::Kept},
        RuleCase{"!keep.o\n*.o", "keep.o", false, Verdict::Ignored},
        // A leading or inner slash anchors to the file's directory.
        RuleCase{"/build", "build", true, Verdict::Ignored}, RuleCase{"/build", "src/build", true, Verdict::Unmatched},
        RuleCase{"doc/frotz", "doc/frotz", true, Verdict::Ignored},
        RuleCase{"doc/frotz", "a/doc/frotz", true, Verdict::Unmatched},
        RuleCase{"doc/*.txt", "doc/sub/a.txt", false, Verdict::Unmatched},
        // A trailing slash: directories only.
        RuleCase{"logs/", "x/logs", true, Verdict::Ignored}, RuleCase{"logs/", "logs", false, Verdict::Unmatched},
        // "**" between slashes or at either end.
        RuleCase{"**/foo", "a/b/foo", false, Verdict::Ignored}, RuleCase{"**/foo", "foo", false, Verdict::Ignored},
        RuleCase{"abc/**", "abc/x/y", false, Verdict::Ignored}, RuleCase{"abc/**", "abc", true, Verdict::Unmatched},
        RuleCase{"a/**/b", "a/b", false, Verdict::Ignored}, RuleCase{"a/**/b", "a/x/y/b", false, Verdict::Ignored},
        RuleCase{"a/**/b", "a/xb", false, Verdict::Unmatched}, RuleCase{"a**b/c", "axyb/c", false, Verdict::Ignored},
        RuleCase{"x/a*c", "x/a/c", false, Verdict::Unmatched}, RuleCase{"x/a?c", "x/a/c", false, Verdict::Unmatched},
        // Sets and classes.
        RuleCase{"*.[oa]", "lib.a", false, Verdict::Ignored}, RuleCase{"[!ab].c", "a.c", false, Verdict::Unmatched},
        RuleCase{"[^ab].c", "c.c", false, Verdict::Ignored}, RuleCase{"[a-c]x", "bx", false, Verdict::Ignored},
        RuleCase{"[[:digit:]]*", "7up", false, Verdict::Ignored}, RuleCase{"[]]", "]", false, Verdict::Ignored},
        RuleCase{"[!]]x", "ax", false, Verdict::Ignored}, RuleCase{"[[:bogus:]a]", "a", false, Verdict::Unmatched}, RuleCase{"*.c.[012]*.*", "a.c.0i.s", false, Verdict::Ignored},
        RuleCase{"ab*ab", "ab", false, Verdict::Unmatched}, RuleCase{"a*b?c", "aXbYc", false, Verdict::Ignored},
        // Comments, escapes and blanks.
        RuleCase{"#x", "#x", false, Verdict::Unmatched}, RuleCase{"\\#x", "#x", false, Verdict::Ignored},
        RuleCase{"\\!x", "!x", false, Verdict::Ignored}, RuleCase{"a\\*", "ab", false, Verdict::Unmatched},
        RuleCase{"a\\*", "a*", false, Verdict::Ignored}, RuleCase{"\n\n  \n", "a", false, Verdict::Unmatched},
        RuleCase{"foo  ", "foo", false, Verdict::Ignored}, RuleCase{"foo\\ ", "foo ", false, Verdict::Ignored},
        RuleCase{"foo\\ ", "foo", false, Verdict::Unmatched},
        // CRLF files and a byte order mark.
        RuleCase{"*.bak\r\n!a.bak\r\n", "b.bak", false, Verdict::Ignored},
        RuleCase{"*.bak\r\n!a.bak\r\n", "a.bak", false, Verdict::Kept},
        RuleCase{"\xEF\xBB\xBF*.o", "a.o", false, Verdict::Ignored}));
// clang-format on

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct HostileCase {
    std::string rules;
    std::string path;
    Verdict verdict;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << '"' << c.rules << "\" on \"" << c.path << '"';
}

class HostilePatterns : public ::testing::TestWithParam<HostileCase> {};

// Each of these gives a matcher that tries every way its stars can share the path more ways
// than it could try before the test's time runs out (the first, 20 stars among 80 bytes,
// about 10^18); a match in time linear in the path ends at once.
TEST_P(HostilePatterns, EndAtOnce)
{
    const HostileCase& c = GetParam();
    const std::string_view path = c.path;
    const std::string_view name = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(IgnoreRules::parse(c.rules).judge(path, name, false), c.verdict);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, HostilePatterns,
    ::testing::Values(HostileCase{repeated("*a", 20) + "*c*b", 'c' + repeated("a", 80) + "b", Verdict::Unmatched},
        HostileCase{repeated("*a", 20) + "*b", repeated("a", 80) + "b", Verdict::Ignored},
        HostileCase{repeated("**/a/", 20) + "?[ab]/c", repeated("a/", 80) + "c", Verdict::Unmatched},
        HostileCase{repeated("**/a/", 20) + "b", repeated("x/a/", 40) + "b", Verdict::Ignored},
        HostileCase{"x/" + repeated("*a", 20) + "*c*b/**", "x/c" + repeated("a", 80) + "b/y", Verdict::Unmatched}));
// clang-format on

} // namespace
