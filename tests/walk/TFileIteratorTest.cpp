/*
 * Exercises the file and directory lists that a walk can collect. Each test gets a fresh tree with
 * one file in S and one in its subdirectory, sets the list switches, runs the walk and reads the
 * lists back through pointers that are null while a list is off. Some tests hook handlers to look
 * at the lists in mid-walk or to cancel.
 */
#include "WalkTree.h"

#include "walk/TFileIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class FileIteratorLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("S/sub");
        tree.makeFile("S/top.c");
        tree.makeFile("S/sub/inner.c");
    }

    WalkTree tree;
    TFileIterator iterator;
};

TEST_F(FileIteratorLists, NewComponentHasNoLists)
{
    EXPECT_TRUE(iterator.IterateSubDirs());
    EXPECT_FALSE(iterator.CancelSearch());
    EXPECT_FALSE(iterator.UseFileList());
    EXPECT_FALSE(iterator.UseDirList());
    EXPECT_EQ(iterator.FileList(), nullptr);
    EXPECT_EQ(iterator.DirList(), nullptr);
    iterator.Run("*.c", tree.path("S"));
    EXPECT_EQ(iterator.FileList(), nullptr);
}

TEST_F(FileIteratorLists, CollectFilesAndDirectoriesInWalkOrder)
{
    iterator.SetUseFileList(true);
    iterator.SetUseDirList(true);
    iterator.Run("*.c", tree.path("S"));
    ASSERT_NE(iterator.FileList(), nullptr);
    ASSERT_NE(iterator.DirList(), nullptr);
    EXPECT_EQ(*iterator.FileList(), (Names{tree.path("S/top.c"), tree.path("S/sub/inner.c")}));
    EXPECT_EQ(*iterator.DirList(), (Names{tree.path("S/"), tree.path("S/sub/")}));
}

TEST_F(FileIteratorLists, DirectoryEntersItsListAfterItsFiles)
{
    iterator.SetUseFileList(true);
    iterator.SetUseDirList(true);
    std::vector<std::size_t> filesWhenDirListed;
    iterator.OnProcessDir = [&](const std::string&) {
        filesWhenDirListed.push_back(iterator.FileList()->size());
        // The handler runs before its own directory is appended: the first call sees 0 listed
        // directories, the second 1. By the time S/sub/ is reported, top.c is already in the file
        // list.
        EXPECT_EQ(iterator.DirList()->size(), filesWhenDirListed.size() - 1);
    };
    iterator.Run("*.c", tree.path("S"));
    EXPECT_EQ(filesWhenDirListed, (std::vector<std::size_t>{0, 1}));
}

TEST_F(FileIteratorLists, SwitchingOnTwiceKeepsTheNamesAndListsGrowOverWalks)
{
    iterator.SetUseFileList(true);
    iterator.Run("top.c", tree.path("S"));
    iterator.SetUseFileList(true);
    iterator.Run("inner.c", tree.path("S"));
    ASSERT_NE(iterator.FileList(), nullptr);
    // The second switch-on must keep the existing list, or top.c would be lost; the second walk
    // then appends to it.
    EXPECT_EQ(*iterator.FileList(), (Names{tree.path("S/top.c"), tree.path("S/sub/inner.c")}));
}

TEST_F(FileIteratorLists, SwitchingOffReleasesAndOnAgainStartsEmpty)
{
    iterator.SetUseDirList(true);
    iterator.Run("*.c", tree.path("S"));
    iterator.SetUseDirList(false);
    iterator.SetUseDirList(false);
    EXPECT_FALSE(iterator.UseDirList());
    EXPECT_EQ(iterator.DirList(), nullptr);
    // Runs with the list off, so the list created next must hold names neither from this walk nor
    // from the first.
    iterator.Run("*.c", tree.path("S"));
    iterator.SetUseDirList(true);
    ASSERT_NE(iterator.DirList(), nullptr);
    EXPECT_TRUE(iterator.DirList()->empty());
}

TEST_F(FileIteratorLists, FileFoundJustBeforeACancelIsListed)
{
    iterator.SetUseFileList(true);
    iterator.SetUseDirList(true);
    iterator.OnFoundFile = [&](const std::string&, const TSearchRec&) {
        iterator.SetCancelSearch(true);
    };
    iterator.Run("*.c", tree.path("S"));
    EXPECT_TRUE(iterator.CancelSearch());
    // The cancel arrives while top.c is being reported, so inner.c is never reached, yet both
    // top.c and the directory it was found in are listed.
    EXPECT_EQ(*iterator.FileList(), Names{tree.path("S/top.c")});
    EXPECT_EQ(*iterator.DirList(), Names{tree.path("S/")});
}

} // namespace
