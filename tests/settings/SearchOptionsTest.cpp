/*
 * Covers the parsing of file sizes as typed and the storing of SearchOptions. The size cases call
 * parseFileSize directly, while the other tests go through a real settings file. They check that
 * missing or unusable values fall back to defaults and that writing leaves foreign keys in place.
 */
#include "base/FileSize.h"
#include "settings/IniFile.h"
#include "settings/SearchOptions.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// An empty optional means that the text is refused, which differs from 0, the result for an empty
// text.
struct SizeCase {
    const char* text;
    std::optional<std::uint64_t> size;
};

class FileSizeCases : public ::testing::TestWithParam<SizeCase> {};

// The limit is 64 bits after scaling. 17179869183 is 2^34 - 1, so with G (a shift by 30) it still
// fits; 17179869184G would be exactly 2^64 and is refused.
TEST_P(FileSizeCases, ParseAsTyped)
{
    EXPECT_EQ(parseFileSize(GetParam().text), GetParam().size) << GetParam().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeCases,
    ::testing::Values(SizeCase{"", 0}, SizeCase{"0", 0}, SizeCase{"1500", 1500}, SizeCase{"1K", 1024},
        SizeCase{"2k", 2048}, SizeCase{"10M", 10u << 20}, SizeCase{"3G", 3ull << 30},
        SizeCase{"17179869183G", 17179869183ull << 30}, SizeCase{"17179869184G", std::nullopt},
        SizeCase{"18446744073709551616", std::nullopt}, SizeCase{"K", std::nullopt},
        SizeCase{"1.5M", std::nullopt}, SizeCase{" 1K", std::nullopt}, SizeCase{"1K ", std::nullopt},
        SizeCase{"-1", std::nullopt}, SizeCase{"1KB", std::nullopt}, SizeCase{"1T", std::nullopt}));
// clang-format on

class SearchOptionsTest : public ::testing::Test {
protected:
    std::string contents() const
    {
        std::ifstream in(fileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryDirectory scratch{"searchoptions"};
    std::string fileName = (scratch.path() / "rummagew.INI").string();
    IniFile ini{fileName};
};

TEST_F(SearchOptionsTest, MissingSectionReadsAsTheSearchWithoutOptions)
{
    EXPECT_EQ(SearchOptions::read(ini.read()), SearchOptions());
}

TEST_F(SearchOptionsTest, WriteKeepsTheSectionsOtherKeysAndReadsBack)
{
    // DeleteToTrash is in the same section but not among the options written here, so it must
    // survive. New keys go behind it, ahead of [Options].
    std::ofstream(fileName) << "[SearchOptions]\nDeleteToTrash=1\n[Options]\nThreads=2\n";
    SearchOptions options;
    options.ExcludeFolders = "node_modules;build*";
    options.ExcludeFiles = " *.min.js";
    options.LargestFile = "10M";
    options.SkipBinary = true;
    options.FollowGitignore = true;
    options.SearchHidden = true;
    options.write(ini);
    EXPECT_EQ(SearchOptions::read(ini.read()), options);
    EXPECT_EQ(contents(),
        "[SearchOptions]\nDeleteToTrash=1\nExcludeFolders=node_modules;build*\nExcludeFiles=\" *.min.js\"\n"
        "LargestFile=10M\nSkipBinary=1\nFollowGitignore=1\nSearchHidden=1\n[Options]\nThreads=2\n");
}

TEST_F(SearchOptionsTest, LargestFileThatIsNoSizeReadsAsNoLimit)
{
    std::ofstream(fileName) << "[SearchOptions]\nLargestFile=lots\nSkipBinary=1\n";
    const SearchOptions read = SearchOptions::read(ini.read());
    // The unusable text is dropped on its own; SkipBinary beside it is still read.
    EXPECT_EQ(read.LargestFile, "");
    EXPECT_TRUE(read.SkipBinary);
}

} // namespace
