/*
 * Checks on small hand-made trees which rule files apply where: inside and outside repositories,
 * across a nested one, and above the directory where the walk starts. Each case is a row of data
 * holding the files to make, the start and the expected list; the single test body builds a fresh
 * tree from it, walks it with a new filter and compares. A new situation therefore needs only a
 * new row.
 */
#include "WalkTree.h"

#include "walk/WalkFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ScopeCase {
    const char* name;
    // For a directory the content is not used; "n/.git/" with "" makes the bare directory that
    // marks n as a repository in these cases.
    std::vector<std::pair<std::string, std::string>> files; // a path ending in "/" is a directory
    std::string start;                                      // relative to the tree
    // Paths are relative to the tree, not to the start: a walk from "s" expects "s/c". The order
    // counts, as vectors are compared.
    std::vector<std::string> listed;
};

// GoogleTest finds this by its name and shows the case's name in place of the raw bytes of the
// struct.
void PrintTo(const ScopeCase& c, std::ostream* out)
{
    *out << c.name;
}

class IgnoreScopeCases : public ::testing::TestWithParam<ScopeCase> {};

// Where git's rules hold, and ripgrep's .ignore files.
TEST_P(IgnoreScopeCases, RulesHoldWhereGitHoldsThem)
{
    const ScopeCase& c = GetParam();
    const WalkTree tree;
    for (const auto& [path, content] : c.files) {
        if (path.ends_with('/'))
            tree.makeDir(path);
        else
            tree.makeFile(path, content);
    }
    WalkFilter filter("", "", true);
    EXPECT_EQ(walkedFiles(tree, c.start, filter), c.listed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Trees, IgnoreScopeCases,
    ::testing::Values(
        ScopeCase{"OutsideARepositoryOnlyIgnoreFilesHold",
            {{".gitignore", "a\n"}, {".ignore", "b\n"}, {"a", ""}, {"b", ""}, {"c", ""}}, "", {"a", "c"}},
        ScopeCase{"ANestedRepositoryHasItsOwnGitRulesAndTheIgnoreFilesAbove",
            {{".git/", ""}, {".gitignore", "*.o\n"}, {".ignore", "*.tmp\n"}, {"x.o", ""}, {"w", ""}, {"n/.git/", ""},
                {"n/.gitignore", "w\n"}, {"n/y.o", ""}, {"n/z.tmp", ""}, {"n/w", ""}},
            "", {"n/y.o", "w"}},
        ScopeCase{"TheOuterExcludeFileStopsAtANestedRepository",
            {{".git/info/exclude", "*.log\n"}, {"a.log", ""}, {"n/.git/", ""}, {"n/b.log", ""}}, "", {"n/b.log"}},
        ScopeCase{"AGitignoreAboveTheRepositoryDoesNotHoldAnIgnoreDoes",
            {{".gitignore", "a\n"}, {".ignore", "b\n"}, {"s/.git/", ""}, {"s/a", ""}, {"s/b", ""}, {"s/c", ""}}, "s",
            {"s/a", "s/c"}},
        ScopeCase{"AGitignoreAboveTheStartInTheRepositoryHolds",
            {{".git/", ""}, {".gitignore", "a\n/s/b\n"}, {"s/a", ""}, {"s/b", ""}, {"s/c", ""}}, "s", {"s/c"}},
        ScopeCase{"TheRepositorysConfigNamesTheExcludesFileFromItsRoot",
            {{".git/config", "[core]\n\texcludesFile = my-excludes\n"}, {"my-excludes", "c\n"}, {"a", ""},
                {"c", ""}},
            "", {"a", "my-excludes"}},
        ScopeCase{"AWorktreeFindsItsExcludeFileThroughItsGitFile",
            {{".git", "gitdir: .main/.git/worktrees/w\n"}, {".main/.git/worktrees/w/commondir", "../..\n"},
                {".main/.git/info/exclude", "a\n"}, {"a", ""}, {"c", ""}},
            "", {"c"}}));
// clang-format on

} // namespace
