/*
 * Tests that a file is replaced as a whole or not at all: what is written through a
 * FileReplacement shows under the target name only after a commit. Most tests compare the names
 * left in a scratch directory as well as the content, so a forgotten temporary fails them too. Two
 * of them fork, one to get the id of an ended process and one to have a writer killed midway.
 */
#include "files/FileReplacement.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileReplacementTest : public ::testing::Test {
protected:
    std::string read(const std::string& name) const
    {
        std::ifstream file(directory / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    void store(const std::string& name, const std::string& text) const
    {
        std::ofstream(directory / name, std::ios::binary) << text;
    }

    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            found.insert(entry.path().filename().string());
        return found;
    }

    // The pid of a process that has ended.
    static pid_t endedProcess()
    {
        // The child leaves through _exit so that it runs none of the test program's exit handlers.
        // Waiting for it matters as well: until it is reaped, its id still belongs to a zombie
        // process.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    // The order of these three counts, since members are initialised as declared and each path is
    // built from the one before.
    TemporaryDirectory scratch{"replacement"};
    std::filesystem::path directory = scratch.path();
    std::string target = (directory / "notes.txt").string();
};

TEST_F(FileReplacementTest, CommitPutsTheWholeContentInPlaceAndLeavesNothingElse)
{
    store("notes.txt", "old");
    FileReplacement replacement(target, 0644);
    replacement.write("new ");
    replacement.write("text");
    EXPECT_EQ(read("notes.txt"), "old");
    replacement.commit();
    EXPECT_EQ(read("notes.txt"), "new text");
    EXPECT_EQ(names(), std::set<std::string>{"notes.txt"});
}

TEST_F(FileReplacementTest, CreatesAFileThatWasNotThere)
{
    FileReplacement replacement(target, 0600);
    replacement.write("first");
    replacement.commit();
    EXPECT_EQ(read("notes.txt"), "first");
}

TEST_F(FileReplacementTest, AnUncommittedReplacementLeavesTheFileAsItWas)
{
    store("notes.txt", "old");
    {
        // The inner block ends the replacement's life before the checks, so its destructor has run
        // by then.
        FileReplacement replacement(target, 0644);
        replacement.write("half");
    }
    EXPECT_EQ(read("notes.txt"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"notes.txt"});
}

TEST_F(FileReplacementTest, AKilledWriterLeavesNoTemporary)
{
    store("notes.txt", "old");
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor tidies up in the child after it has written 1
        // MiB.
        FileReplacement replacement(target, 0644);
        replacement.write(std::string(1 << 20, 'x'));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Proves that the child died from a signal and did not reach _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read("notes.txt"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"notes.txt"});
}

TEST_F(FileReplacementTest, RemovesOnlyTheStaleTemporariesOfItsOwnName)
{
    // Only this name has both the target's name in front and the id of an ended process. The
    // others each miss one condition: the parent process still runs, the prefix is another file's,
    // or there is no id.
    const std::string stale = "notes.txt.rummage-" + std::to_string(endedProcess()) + "-aB3dE9";
    const std::string live = "notes.txt.rummage-" + std::to_string(::getppid()) + "-aB3dE9";
    const std::string otherFile = "other.txt.rummage-" + std::to_string(endedProcess()) + "-aB3dE9";
    const std::string userFile = "notes.txt.rummage-old";
    for (const auto& name : {stale, live, otherFile, userFile})
        store(name, "kept?");
    FileReplacement replacement(target, 0644);
    replacement.write("new");
    replacement.commit();
    EXPECT_EQ(names(), (std::set<std::string>{"notes.txt", live, otherFile, userFile}));
}

TEST_F(FileReplacementTest, CommitAsNewNeverReplacesAFileAndTriesTheNextName)
{
    store("taken.pdf", "someone's");
    FileReplacement replacement(target, 0644);
    replacement.write("job");
    EXPECT_FALSE(replacement.commitAsNew("taken.pdf"));
    EXPECT_EQ(names(), std::set<std::string>{"taken.pdf"});
    // The refused name has not used up the replacement: the same content goes to the next name
    // without being written again.
    EXPECT_TRUE(replacement.commitAsNew("taken (2).pdf"));
    EXPECT_EQ(read("taken.pdf"), "someone's");
    EXPECT_EQ(read("taken (2).pdf"), "job");
    EXPECT_EQ(names(), (std::set<std::string>{"taken.pdf", "taken (2).pdf"}));
}

TEST_F(FileReplacementTest, AMissingDirectoryThrowsTheSystemsError)
{
    try {
        FileReplacement replacement((directory / "gone" / "notes.txt").string(), 0644);
        // Reached only if the constructor does not throw; the error is expected there, before any
        // write.
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::no_such_file_or_directory));
    }
}

} // namespace
