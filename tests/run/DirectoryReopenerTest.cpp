#include "run/DirectoryReopener.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

// Folders of long names, made one level at a time, whose path is longer than the kernel takes.
std::string makeDeepFolder(const std::string& root)
{
    const std::string name(200, 'd');
    std::string relative;
    int current = ::open(root.c_str(), O_PATH | O_DIRECTORY);
    while (relative.size() <= PATH_MAX) {
        ::mkdirat(current, name.c_str(), 0700);
        const int next = ::openat(current, name.c_str(), O_PATH | O_DIRECTORY);
        ::close(current);
        current = next;
        relative += name + "/";
    }
    ::close(::openat(current, "marker", O_CREAT | O_WRONLY, 0600));
    ::close(current);
    return relative;
}

struct ReopenCase {
    const char* name;
    const char* relative; // beneath the tree, ending in "/"; "deep" for the deep folder
    bool opens;
};

class DirectoryReopenerTest : public ::testing::TestWithParam<ReopenCase> {};

// Reached only through real folders beneath the start: the one the walk listed, or none.
TEST_P(DirectoryReopenerTest, OpensTheFolderBeneathTheStartWithoutLinks)
{
    if (!DirectoryReopener::isAvailable())
        GTEST_SKIP() << "the kernel does not open paths without links here (openat2)";
    const WalkTree tree;
    tree.makeFile("marker");
    tree.makeFile("a/marker");
    tree.makeFile("a/b/marker");
    std::filesystem::create_directory_symlink("a", tree.path("link"));
    std::filesystem::create_directory_symlink("b", tree.path("a/inner"));
    std::string relative = GetParam().relative;
    if (relative == "deep")
        relative = makeDeepFolder(tree.root());
    const std::string directory = relative.starts_with("/") ? relative : tree.path(relative);

    DirectoryReopener reopener(tree.root());
    // Each asked twice: after a folder above it, and again as the one kept.
    for (const std::string& asked : {tree.path("a/"), directory, directory}) {
        const int descriptor = reopener.open(asked);
        if (asked != directory)
            continue;
        ASSERT_EQ(descriptor >= 0, GetParam().opens);
        if (descriptor >= 0) {
            EXPECT_EQ(::faccessat(descriptor, "marker", F_OK, 0), 0);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DirectoryReopenerTest,
    ::testing::Values(ReopenCase{"Start", "", true}, ReopenCase{"Folder", "a/", true},
        ReopenCase{"FolderBelowTheLast", "a/b/", true}, ReopenCase{"LongerThanAPath", "deep", true},
        ReopenCase{"LinkAtTheTop", "link/", false}, ReopenCase{"LinkBelow", "a/inner/", false},
        ReopenCase{"Missing", "a/none/", false}, ReopenCase{"OutsideTheStart", "/tmp/", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
