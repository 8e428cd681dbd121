#include "run/FileBatch.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> pathsOf(const FileBatch& batch)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < batch.size(); ++i)
        paths.emplace_back(batch.path(i));
    return paths;
}

// Split for a waiting worker and taken back when the queue is full: every file stays once, in
// order, each half with a descriptor of its own that still names the directory.
TEST(FileBatchTest, SplitHalvesKeepEveryFileOnceWithTheirOwnDescriptors)
{
    const WalkTree tree;
    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    for (const std::string& name : names)
        tree.makeFile(name);
    const int directory = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    FileBatch batch;
    for (const std::string& name : names)
        batch.add(tree.path(name), name, directory);
    ::close(directory);
    ASSERT_TRUE(batch.takes(tree.path("f"), "f"));
    EXPECT_FALSE(batch.takes(tree.path("sub/g"), "g"));

    FileBatch rest;
    batch.moveFilesFrom(2, rest);
    EXPECT_EQ(pathsOf(batch), (std::vector<std::string>{tree.path("a"), tree.path("b")}));
    EXPECT_EQ(pathsOf(rest), (std::vector<std::string>{tree.path("c"), tree.path("d"), tree.path("e")}));
    EXPECT_STREQ(rest.nameInDirectory(0), "c");
    ASSERT_GE(rest.directory(), 0);
    EXPECT_NE(rest.directory(), batch.directory());
    EXPECT_EQ(::faccessat(rest.directory(), rest.nameInDirectory(2), F_OK, 0), 0);
    EXPECT_EQ(::faccessat(batch.directory(), batch.nameInDirectory(1), F_OK, 0), 0);

    batch.takeBack(rest);
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(rest.directory(), -1);
    std::vector<std::string> all;
    for (const std::string& name : names)
        all.push_back(tree.path(name));
    EXPECT_EQ(pathsOf(batch), all);
    EXPECT_STREQ(batch.nameInDirectory(4), "e");
}

// A file the walk gave without a directory goes by its whole path.
TEST(FileBatchTest, FileWithoutDirectoryIsNamedByItsWholePath)
{
    FileBatch batch;
    batch.add("/etc/hostname", "/etc/hostname", -1);
    EXPECT_EQ(batch.directory(), -1);
    EXPECT_STREQ(batch.nameInDirectory(0), "/etc/hostname");
}

} // namespace
