#include "engine/ListedFileDeletion.h"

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

    TemporaryDirectory scratch{"listed-delete"};
};

// Names the window must hand back byte for byte: each one deleted leaves every other in place,
// however alike they look once shown.
const std::vector<std::string> LookAlikes = {
    "caf\xe9.txt",        // Latin-1, not valid UTF-8
    "caf\xc3\xa9.txt",    // the same word in UTF-8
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

    const ListedFileDeletion result = deleteListedFile(path(GetParam()));

    EXPECT_TRUE(result.deleted());
    EXPECT_FALSE(result.error);
    std::set<std::string> expected(LookAlikes.begin(), LookAlikes.end());
    expected.erase(GetParam());
    EXPECT_EQ(names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, DeleteOneOfLookAlikes, ::testing::ValuesIn(LookAlikes),
    [](const auto& info) { return "Name" + std::to_string(info.index); });

enum class Swapped { Directory, LinkToFile, LinkToDirectory, DanglingLink, Fifo };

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

    const ListedFileDeletion result = deleteListedFile(listed);

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::NotARegularFile);
    EXPECT_FALSE(result.deleted());
    EXPECT_EQ(fs::symlink_status(listed).type(), before);
    EXPECT_EQ(names(path("elsewhere")), std::set<std::string>{"kept.txt"});
    if (GetParam() == Swapped::Directory) {
        EXPECT_EQ(names(listed), std::set<std::string>{"inside.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteWhatTheNameBecame,
    ::testing::Values(Swapped::Directory, Swapped::LinkToFile, Swapped::LinkToDirectory,
        Swapped::DanglingLink, Swapped::Fifo),
    [](const auto& info) { return swappedName(info.param); });

TEST_F(DeleteListedFile, FailsWithTheReasonInAReadOnlyDirectory)
{
    fs::create_directory(path("locked"));
    makeFile("locked/a.txt");
    const WriteProtectedDirectory locked(path("locked"));
    if (!locked.holds())
        GTEST_SKIP() << "the directory cannot be write-protected here";

    const ListedFileDeletion result = deleteListedFile(path("locked/a.txt"));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(names(path("locked")), std::set<std::string>{"a.txt"});
}

TEST_F(DeleteListedFile, FailsForANameThatIsGone)
{
    const ListedFileDeletion result = deleteListedFile(path("gone.txt"));

    EXPECT_EQ(result.outcome, ListedFileDeletion::Outcome::Failed);
    EXPECT_EQ(result.error, std::errc::no_such_file_or_directory);
}

// On Linux the right to delete is the directory's: a file without write permission goes, as
// it does with rm after its question, since the program has asked already.
TEST_F(DeleteListedFile, DeletesAReadOnlyFileInAWritableDirectory)
{
    makeFile("readonly.txt");
    fs::permissions(path("readonly.txt"), fs::perms::owner_read);

    EXPECT_TRUE(deleteListedFile(path("readonly.txt")).deleted());
    EXPECT_TRUE(names().empty());
}

// The start directory of a search may lie under a link (a linked home, say); only the last
// name is never followed.
TEST_F(DeleteListedFile, FollowsALinkedDirectoryPart)
{
    fs::create_directory(path("real"));
    makeFile("real/a.txt");
    fs::create_directory_symlink(path("real"), path("linked"));

    EXPECT_TRUE(deleteListedFile(path("linked/a.txt")).deleted());
    EXPECT_TRUE(names(path("real")).empty());
}

TEST_F(DeleteListedFile, RefusesANameEndingInASlash)
{
    fs::create_directory(path("dir"));

    EXPECT_EQ(deleteListedFile(path("dir") + "/").outcome, ListedFileDeletion::Outcome::NotARegularFile);
    EXPECT_TRUE(fs::is_directory(path("dir")));
}

} // namespace
