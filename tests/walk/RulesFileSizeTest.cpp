#include "WalkTree.h"

#include "walk/RulesFile.h"
#include "walk/WalkFilter.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Trouble = IgnoreFiles::Trouble;

// A sparse file: the size costs no disk, reading it would cost the memory.
void makeSparse(const WalkTree& tree, const std::string& relative, std::uintmax_t size)
{
    tree.makeFile(relative);
    std::filesystem::resize_file(tree.path(relative), size);
}

TEST(RulesFileSize, TheCapIsTheLargestSizeRead)
{
    const WalkTree tree;
    tree.makeFile("at", "0123456789");
    tree.makeFile("over", "0123456789a");
    std::string text;
    EXPECT_EQ(RulesFile::read(AT_FDCWD, tree.path("at"), RulesFile::Links::Followed, 10, text),
        RulesFile::Outcome::Read);
    EXPECT_EQ(text, "0123456789");
    EXPECT_EQ(RulesFile::read(AT_FDCWD, tree.path("over"), RulesFile::Links::Followed, 10, text),
        RulesFile::Outcome::TooLarge);
    EXPECT_EQ(text, "");
}

struct HugeCase {
    const char* name;
    std::string hugeFile; // made sparse, of size bytes
    std::uintmax_t size;
    Trouble trouble;
    std::vector<std::string> listed; // the other rules still hold
};

void PrintTo(const HugeCase& c, std::ostream* out)
{
    *out << c.name;
}

class HugeRulesFiles : public ::testing::TestWithParam<HugeCase> {};

// As git does: the file is left out and told of, once however often the walk meets it, and
// the walk goes on with the other rules. The tree: a repository whose .gitignore leaves out
// a.o, with sub/.gitignore leaving out b.
TEST_P(HugeRulesFiles, AreLeftOutAndTold)
{
    const HugeCase& c = GetParam();
    const WalkTree tree;
    tree.makeFile(".gitignore", "*.o\n");
    tree.makeFile("sub/.gitignore", "b\n");
    for (const char* name : {"a.o", "b", "sub/a.o", "sub/b", "sub/c"})
        tree.makeFile(name, "text");
    if (c.hugeFile != ".git")
        tree.makeDir(".git/info");
    makeSparse(tree, c.hugeFile, c.size);
    WalkFilter filter("", "", true);
    EXPECT_EQ(walkedFiles(tree, "", filter), c.listed);
    EXPECT_EQ(walkedFiles(tree, "", filter), c.listed);
    EXPECT_EQ(filter.takeSkipped(), (std::vector<IgnoreFiles::Skipped>{{tree.path(c.hugeFile), c.trouble}}));
}

constexpr std::uintmax_t GiB = 1024 * 1024 * 1024;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, HugeRulesFiles,
    ::testing::Values(HugeCase{"Gitignore", "sub/.gitignore", 3 * GiB, Trouble::PatternFileTooLarge, {"b", "sub/b", "sub/c"}},
        HugeCase{"GitignoreAtGitsCap", "sub/.gitignore", RulesFile::LargestPatternFile + 1,
            Trouble::PatternFileTooLarge, {"b", "sub/b", "sub/c"}},
        HugeCase{"IgnoreFile", "sub/.ignore", 3 * GiB, Trouble::PatternFileTooLarge, {"b", "sub/c"}},
        HugeCase{"InfoExclude", ".git/info/exclude", 3 * GiB, Trouble::PatternFileTooLarge, {"b", "sub/c"}},
        // A worktree's .git file holds one line: over a megabyte git refuses it. The tree is
        // still a repository.
        HugeCase{"GitFile", ".git", GiB, Trouble::GitFileTooLarge, {"b", "sub/c"}},
        HugeCase{"GitFileAtGitsCap", ".git", RulesFile::LargestGitFile + 1, Trouble::GitFileTooLarge,
            {"b", "sub/c"}}));
// clang-format on

} // namespace
