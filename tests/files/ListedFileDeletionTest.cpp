#include "files/ListedFileDeletion.h"

#include "files/ListedPath.h"
#include "support/TemporaryDirectory.h"
#include "support/WriteProtectedDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class DeleteListedFile : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (scratch.path() / name).string(); }

    void makeFile(const std::string& name, const std::string& content = "x") const
    {
        std::ofstream(path(name), std::ios::binary) << content;
    }

    std::set<std::string> names(const fs::path& directory) const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(directory))
            found.insert(entry.path().filename().string());
        return found;
    }
    std::set<std::string> names() const { return names(scratch.path()); }
    // Deletes as a search of the scratch directory listed the name.
    ListedFileDeletion deleteListed(const std::string& listed) const
    {
        ListedPath start(scratch.path().string());
        return deleteListedFile(start, listed);
    }

    TemporaryDirectory scratch{"listed-delete"};
};

// Names the window must hand back byte for byte: each one deleted leaves every other in place,
// however alike they look once shown.
const std::vector<std::string> LookAlikes = {
    "caf\xe9.txt",         // Latin-1, not valid UTF-8
    "caf\xc3\xa9.txt",     // the same word in UTF-8
    "caf\xef\xbf\xbd.txt", // what the Latin-1 name looks like when shown
    "two\nlines.txt",
    "two",
    "lines.txt",
    "Report.txt",
    "report.txt",
    "REPORT.TXT",
};

class DeleteOneOfLookAlikes : public DeleteListedFile,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(DeleteOneOfLookAlikes, DeletesThatNameAndNoOther)
{
    for (const std::string& name : LookAlikes)
        makeFile(name);

    const ListedFileDeletion result = deleteListed(path(GetParam()));

    EXPECT_TRUE(result.deleted());
    EXPECT_FALSE(result.error);
    std::set<std::string> expected(LookAlikes.begin(), LookAlikes.end());
    expected.erase(GetParam());
    EXPECT_EQ(names(), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, DeleteOneOfLookAlikes, ::testing::ValuesIn(LookAlikes),
    [](const auto& info) { return "Name" + std::to_string(info.index); });
// clang-format on

enum class Swapped {
    Directory,
    LinkToFile,
    LinkToDirectory,
    DanglingLink,
    Fifo
};

// The system's reason given with each refusal.
std::errc reasonFor(Swapped swapped)
{
    switch (swapped) {
    case Swapped::Directory:
        return std::errc::is_a_directory;
    case Swapped::Fifo:
        return std::errc::not_supported;
    default:
        return std::errc::too_many_symbolic_link_levels;
    }
}

std::string swappedName(Swapped swapped)
{
    const char* const names[] = {"Directory", "LinkToFile", "LinkToDirectory", "DanglingLink", "Fifo"};
    return names[static_cast<int>(swapped)];
}

class DeleteWhatTheNameBecame : public DeleteListedFile,
                                public ::testing::WithParamInterface<Swapped> {};

// The listed name now stands for something else: nothing is deleted, neither the name nor
// what a link points to.
TEST_P(DeleteWhatTheNameBecame, RefusesAndLeavesEverythingInPlace)
{
    fs::create_directory(path("elsewhere"));
    makeFile("elsewhere/kept.txt", "keep me");
    const std::string listed = path("found.txt");
    switch (GetParam()) {
    case Swapped::Directory:
        fs::create_directory(listed);
        makeFile("found.txt/inside.txt");
        break;
    case Swapped::LinkToFile:
        fs::create_symlink(path("elsewhere/kept.txt"), listed);
        break;
    case Swapped::LinkToDirectory:
        fs::create_directory_symlink(path("elsewhere"), listed);
        break;
    case Swapped::DanglingLink:
        fs::create_symlink(path("gone.txt"), listed);
        break;
    case Swapped::Fifo:
        ASSERT_EQ(::mkfifo(listed.c_str(), 0644), 0);
        break;
    }
    const auto before = fs::symlink_status(listed).type();

    const ListedFileDeletion result = deleteListed(listed);

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Refused);
    EXPECT_EQ(result.error, reasonFor(GetParam()));
    EXPECT_EQ(fs::symlink_status(listed).type(), before);
    EXPECT_EQ(names(path("elsewhere")), std::set<std::string>{"kept.txt"});
    if (GetParam() == Swapped::Directory) {
        EXPECT_EQ(names(listed), std::set<std::string>{"inside.txt"});
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, DeleteWhatTheNameBecame,
    ::testing::Values(Swapped::Directory, Swapped::LinkToFile, Swapped::LinkToDirectory,
        Swapped::DanglingLink, Swapped::Fifo),
    [](const auto& info) { return swappedName(info.param); });
// clang-format on

TEST_F(DeleteListedFile, FailsWithTheReasonInAReadOnlyDirectory)
{
    fs::create_directory(path("locked"));
    makeFile("locked/a.txt");
    const WriteProtectedDirectory locked(path("locked"));
    if (!locked.holds())
        GTEST_SKIP() << "the directory cannot be write-protected here";

    const ListedFileDeletion result = deleteListed(path("locked/a.txt"));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
    // Root meets an immutable directory instead of the mode bits.
    EXPECT_TRUE(result.error == std::errc::permission_denied || result.error == std::errc::operation_not_permitted)
        << result.error.message();
    EXPECT_EQ(names(path("locked")), std::set<std::string>{"a.txt"});
}

TEST_F(DeleteListedFile, FailsForANameThatIsGone)
{
    const ListedFileDeletion result = deleteListed(path("gone.txt"));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
    EXPECT_EQ(result.error, std::errc::no_such_file_or_directory);
}

class DeleteAReadOnlyFile : public DeleteListedFile, public ::testing::WithParamInterface<fs::perms> {};

// The folder's rights would let the file go, root's anything: a file without write permission
// is kept all the same: the user marked it not to be changed.
TEST_P(DeleteAReadOnlyFile, RefusesItAlsoAsRoot)
{
    makeFile("readonly.txt");
    fs::permissions(path("readonly.txt"), GetParam());

    const ListedFileDeletion result = deleteListed(path("readonly.txt"));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Refused);
    EXPECT_EQ(result.error, std::errc::permission_denied);
    EXPECT_EQ(names(), std::set<std::string>{"readonly.txt"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, DeleteAReadOnlyFile,
    ::testing::Values(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
        fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read),
    [](const auto& info) { return "Mode" + std::to_string(static_cast<int>(info.param)); });
// clang-format on

// The start directory of a search may lie under a link (a linked home, say): it is taken as
// the search took it.
TEST_F(DeleteListedFile, FollowsALinkToTheStartDirectory)
{
    fs::create_directory(path("real"));
    makeFile("real/a.txt");
    fs::create_directory_symlink(path("real"), path("linked"));

    ListedPath start(path("linked"));
    EXPECT_TRUE(deleteListedFile(start, path("linked/a.txt")).deleted());
    EXPECT_TRUE(names(path("real")).empty());
}

// After the search of tree listed tree/top/sub/a.txt and b.txt, a folder on the way is swapped
// for a link to a folder outside that holds files of the same names.
class DeleteBelowASwappedFolder : public DeleteListedFile, public ::testing::WithParamInterface<std::string> {};

TEST_P(DeleteBelowASwappedFolder, DeletesNothingOutside)
{
    for (const char* folder : {"tree", "tree/top", "tree/top/sub", "outside", "outside/sub"})
        fs::create_directory(path(folder));
    for (const char* file : {"tree/top/sub/a.txt", "tree/top/sub/b.txt", "outside/sub/a.txt", "outside/sub/b.txt"})
        makeFile(file);
    const std::string swapped = GetParam();
    fs::rename(path(swapped), path("moved"));
    fs::create_directory_symlink(swapped == "tree/top" ? path("outside") : path("outside/sub"), path(swapped));

    ListedPath start(path("tree"));
    for (const char* file : {"a.txt", "b.txt"}) {
        const ListedFileDeletion result = deleteListedFile(start, path("tree/top/sub/") + file);
        EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
        EXPECT_EQ(result.error, std::errc::not_a_directory);
    }

    EXPECT_EQ(names(path("outside/sub")), (std::set<std::string>{"a.txt", "b.txt"}));
    const std::string listedFolder = swapped == "tree/top" ? path("moved/sub") : path("moved");
    EXPECT_EQ(names(listedFolder), (std::set<std::string>{"a.txt", "b.txt"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Folders, DeleteBelowASwappedFolder, ::testing::Values("tree/top/sub", "tree/top"),
    [](const auto& info) { return info.index == 0 ? std::string("TheFolder") : std::string("TheFolderAbove"); });
// clang-format on

// The folder opened for the first file serves the next ones of that folder: swapped for a link
// in between, the files the search found still go, and none outside.
TEST_F(DeleteListedFile, KeepsToTheFolderItOpenedWhenItIsSwappedMeanwhile)
{
    for (const char* folder : {"tree", "tree/sub", "outside"})
        fs::create_directory(path(folder));
    for (const char* file : {"tree/sub/a.txt", "tree/sub/b.txt", "outside/a.txt", "outside/b.txt"})
        makeFile(file);
    ListedPath start(path("tree"));

    EXPECT_TRUE(deleteListedFile(start, path("tree/sub/a.txt")).deleted());
    fs::rename(path("tree/sub"), path("moved"));
    fs::create_directory_symlink(path("outside"), path("tree/sub"));
    EXPECT_TRUE(deleteListedFile(start, path("tree/sub/b.txt")).deleted());

    EXPECT_TRUE(names(path("moved")).empty());
    EXPECT_EQ(names(path("outside")), (std::set<std::string>{"a.txt", "b.txt"}));
}

class DeleteOutsideTheStartDirectory : public DeleteListedFile, public ::testing::WithParamInterface<std::string> {};

// Only a path the walk could have spelt below the start directory names a file to delete.
TEST_P(DeleteOutsideTheStartDirectory, DeletesNothing)
{
    fs::create_directory(path("tree"));
    fs::create_directory(path("tree2"));
    makeFile("tree2/a.txt");
    makeFile("a.txt");

    ListedPath start(path("tree"));
    const ListedFileDeletion result = deleteListedFile(start, path(GetParam()));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
    EXPECT_EQ(result.error, std::errc::invalid_argument);
    EXPECT_EQ(names(), (std::set<std::string>{"a.txt", "tree", "tree2"}));
    EXPECT_EQ(names(path("tree2")), std::set<std::string>{"a.txt"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, DeleteOutsideTheStartDirectory,
    ::testing::Values("a.txt", "tree2/a.txt", "tree/../a.txt", "tree/./../tree2/a.txt"),
    [](const auto& info) { return "Path" + std::to_string(info.index); });
// clang-format on

TEST_F(DeleteListedFile, RefusesANameEndingInASlash)
{
    fs::create_directory(path("dir"));

    EXPECT_EQ(deleteListed(path("dir") + "/").outcome, ListedFileDeletion::Outcome::Refused);
    EXPECT_TRUE(fs::is_directory(path("dir")));
}

} // namespace
