#include "walk/GitExcludesFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ConfigCase {
    const char* text;
    std::optional<std::string> value; // as `git config -f FILE --get core.excludesfile` gives it
};

void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class GitConfigCases : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(GitConfigCases, ReadAsGitReadsThem)
{
    EXPECT_EQ(GitExcludesFile::valueIn(GetParam().text), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Configs, GitConfigCases,
    ::testing::Values(ConfigCase{"[core]\n\texcludesFile = ~/x\n", "~/x"},
        // Sections and names without letter case; blanks at either end go, inner ones stay.
        ConfigCase{"[Core]\nEXCLUDESFILE=a b \n", "a b"}, ConfigCase{"[core]\nexcludesfile = a  b\n", "a  b"},
        // Quotes keep blanks and comment signs; a comment ends the value outside them.
        ConfigCase{"[core]\nexcludesfile = \"a # b\" # c\n", "a # b"},
        ConfigCase{"[CORE]\nexcludesFile = \"  a  \"\n", "  a  "},
        ConfigCase{"; x\n# c\n[core]\n  excludesfile = a ; c\n", "a"},
        // Escapes and a line continued.
        ConfigCase{"[core]\nexcludesfile = a\\tb\n", "a\tb"}, ConfigCase{"[core]\nexcludesfile = a\\\nb\n", "ab"},
        // A subsection is another section; the last value wins.
        ConfigCase{"[core \"sub\"]\nexcludesfile = a\n", std::nullopt},
        ConfigCase{"[core.sub]\nexcludesfile = a\n", std::nullopt},
        ConfigCase{"[user]\nexcludesfile = a\n", std::nullopt},
        ConfigCase{"[core]\nexcludesfile = a\n[core]\nexcludesfile = b\n", "b"},
        // An empty value turns the file off; a value on the section's line, no line end.
        ConfigCase{"[core]\nexcludesfile =\n", ""}, ConfigCase{"[core] excludesfile = a", "a"},
        // git refuses a quote never closed: nothing is taken from the file from there on.
        ConfigCase{"[core]\nexcludesfile = a\nexcludesfile = \"b\n", "a"}));
// clang-format on

} // namespace
