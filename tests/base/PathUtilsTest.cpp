/*
 * Checks how paths are split, climbed, joined and normalised, with literal inputs and literal
 * results. Rows of small structs feed the parameterised tests, which pass a row's strings to one
 * or two path functions and compare what comes back. The rows share no state, and one check in the
 * last test depends on the process's current directory.
 */
#include "base/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
};

class SplitPathCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathCases, SplitsAfterTheLastSlash)
{
    // Both outputs start non-empty, so a row that expects "" shows that SplitPath overwrites them
    // instead of leaving or extending what they held.
    DirStr dir = "stale";
    std::string name = "stale";
    SplitPath(GetParam().path, dir, name);
    EXPECT_EQ(dir, GetParam().dir);
    EXPECT_EQ(name, GetParam().name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, SplitPathCases,
    ::testing::Values(SplitCase{"/usr/include/*.h", "/usr/include/", "*.h"},
        SplitCase{"/*.*", "/", "*.*"}, SplitCase{"/usr/include/", "/usr/include/", ""},
        SplitCase{"*.c", "", "*.c"}, SplitCase{"", "", ""},
        SplitCase{"sub/x.c", "sub/", "x.c"},
        SplitCase{"/a/very/long/path/well/beyond/sixty/seven/characters/of/the/old/limit/x.cpp",
            "/a/very/long/path/well/beyond/sixty/seven/characters/of/the/old/limit/", "x.cpp"}));
// clang-format on

struct StripCase {
    const char* path;
    int levelCount;
    const char* result;
};

class StripDirsCases : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripDirsCases, ClimbsLevelCountPlusOne)
{
    EXPECT_EQ(StripDirs(GetParam().path, GetParam().levelCount), GetParam().result);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, StripDirsCases,
    ::testing::Values(StripCase{"/a/b/c/*.*", -1, "/a/b/c/"}, StripCase{"/a/b/c/*.*", 0, "/a/b/"},
        StripCase{"/a/b/c/*.*", 1, "/a/"}, StripCase{"/a/b/c/*.*", 2, "/"},
        StripCase{"/a/b/c/", 0, "/a/b/"}, StripCase{"/a/", 0, "/"}, StripCase{"/", 0, "/"},
        StripCase{"/a/", 5, "/"}, StripCase{"a/b/", 0, "a/"}, StripCase{"a/b/", 1, ""}));
// clang-format on

struct ExpandCase {
    const char* directory;
    const char* mask;
    const char* expanded;
};

class ExpandPathCases : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPathCases, PutsTheDirectoryInFrontOfARelativeMask)
{
    EXPECT_EQ(ExpandPath(GetParam().directory, GetParam().mask), GetParam().expanded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, ExpandPathCases,
    ::testing::Values(ExpandCase{"/usr", "*.h", "/usr/*.h"}, ExpandCase{"/", "*.h", "/*.h"},
        ExpandCase{"/usr/", "include/*.h", "/usr/include/*.h"},
        ExpandCase{"/usr", "/etc/*.conf", "/etc/*.conf"},
        ExpandCase{"/usr/lib", "../include/./*.h", "/usr/include/*.h"},
        ExpandCase{"/", "../../x/*", "/x/*"}, ExpandCase{"/usr//lib/.", "*", "/usr/lib/*"},
        ExpandCase{"/usr", "", "/usr/"}, ExpandCase{"/usr", "include/", "/usr/include/"}));
// clang-format on

struct PartsCase {
    const char* path;
    const char* directory;
    // Just the last extension is dropped, so "name.tar.gz" gives "name.tar"; a leading dot starts
    // no extension, so ".hidden" stays whole.
    const char* stem;
};

class PathPartsCases : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PathPartsCases, DirectoryAndStem)
{
    EXPECT_EQ(directoryOf(GetParam().path), GetParam().directory);
    EXPECT_EQ(stemOf(GetParam().path), GetParam().stem);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, PathPartsCases,
    ::testing::Values(PartsCase{"/usr/bin/rummagew", "/usr/bin", "rummagew"},
        PartsCase{"/rummagew.bin", "/", "rummagew"}, PartsCase{"rummagew", ".", "rummagew"},
        PartsCase{"a.b/name.tar.gz", "a.b", "name.tar"}, PartsCase{"dir/.hidden", "dir", ".hidden"}));
// clang-format on

TEST(NormalDirectory, AbsoluteNormalAndWithoutTrailingSlash)
{
    EXPECT_EQ(normalDirectory("/usr//include/../lib/"), "/usr/lib");
    EXPECT_EQ(normalDirectory("/"), "/");
    // Empty input stays empty; the current directory has to be asked for with ".".
    EXPECT_EQ(normalDirectory(""), "");
    EXPECT_EQ(normalDirectory("."), std::filesystem::current_path().string());
}

} // namespace
