/*
 * Pins how a mask text is cut into masks and which folder masks are accepted. splitMaskText
 * divides at semicolons and trims spaces and tabs, invalidFolderMasksMessage gives an empty string
 * for acceptable text and otherwise a message quoting the offending mask, and folderMask gives a
 * folder mask without its trailing slashes.
 */
#include "match/MaskList.h"

#include <gtest/gtest.h>

namespace {

using Masks = std::vector<std::string>;

struct SplitCase {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    const char* maskText;
    Masks masks;
};

class MaskListSplit : public testing::TestWithParam<SplitCase> {};

// Empty parts are kept: "a;;b;" gives a, empty, b, empty, and an empty text gives one empty mask,
// not none.
TEST_P(MaskListSplit, SplitsAtEverySemicolonWithoutTheBlanksAround)
{
    EXPECT_EQ(splitMaskText(GetParam().maskText), GetParam().masks);
}

INSTANTIATE_TEST_SUITE_P(MaskList, MaskListSplit,
    testing::Values(SplitCase{"Three", "*.c;*.cpp;*.h", {"*.c", "*.cpp", "*.h"}},
        SplitCase{"One", "*.*", {"*.*"}},
        SplitCase{"Empty", "", {""}},
        SplitCase{"EmptyPartsKept", "a;;b;", {"a", "", "b", ""}},
        SplitCase{"SpaceAfterSemicolon", "*.c; *.h", {"*.c", "*.h"}},
        SplitCase{"BlanksAround", " *.c ;\t*.h\t", {"*.c", "*.h"}},
        SplitCase{"BlanksOnly", "a; ;b", {"a", "", "b"}},
        SplitCase{"BlankInsideKept", "my file.txt", {"my file.txt"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct FolderCase {
    const char* name;
    const char* maskText;
    const char* message;
};

class MaskListFolders : public testing::TestWithParam<FolderCase> {};

// The mask is judged after trimming: "build/ " passes, and " t/skip" is quoted without its blank.
TEST_P(MaskListFolders, RefusesAPathAndTakesATrailingSlash)
{
    EXPECT_EQ(invalidFolderMasksMessage(GetParam().maskText), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(MaskList, MaskListFolders,
    testing::Values(FolderCase{"Names", "node_modules;build*", ""},
        FolderCase{"TrailingSlash", "skip/;build/ ", ""},
        FolderCase{"Empty", "", ""},
        FolderCase{"Path", "node_modules; t/skip", "invalid folder mask 't/skip' (expected a folder's name, not a path)"},
        FolderCase{"Rooted", "/skip", "invalid folder mask '/skip' (expected a folder's name, not a path)"},
        FolderCase{"Root", "a;/", "invalid folder mask '/' (expected a folder's name, not a path)"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(MaskList, FolderMaskDropsTrailingSlashes)
{
    EXPECT_EQ(folderMask("skip/"), "skip");
    EXPECT_EQ(folderMask("skip//"), "skip");
    EXPECT_EQ(folderMask("skip"), "skip");
}

} // namespace
