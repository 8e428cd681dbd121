/*
 * Runs TFileIterator over small trees on disk and compares what it reports with a list of events,
 * "D " plus a directory or "F " plus a file. The fixture hooks the recorder up before each test
 * body; a test that needs to act in the middle of a walk replaces one handler and pushes the
 * events itself. The expected list mostly comes from WalkTree::expectedEvents, which takes a start
 * directory and a name mask, so tests need not assume an order of directory entries. Later tests
 * cancel a walk, throw out of a handler or give a bad start directory, then check what was
 * reported and, after a cancel or a throw, that the same walker can walk again.
 */
#include "WalkTree.h"

#include "walk/TFileIterator.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The walker's handlers append to events and nothing empties it between two runs, so a test that
// walks twice clears it first. A test that has replaced a handler calls recordEvents again to get
// the recording one back.
class WalkOrder : public ::testing::Test {
protected:
    void SetUp() override { recordEvents(walker, events); }

    WalkTree tree;
    TFileIterator walker;
    std::vector<std::string> events;
};

// S holds A (holding A1) and B; each directory has files so that the interleaving shows.
void makeNestedTree(const WalkTree& tree)
{
    for (const char* dir : {"S/A/A1", "S/B"})
        tree.makeDir(dir);
    // Two names end in .h, s2.h in S and a1.h two levels down, which is the count the name mask
    // test relies on.
    for (const char* file : {"S/s1.c", "S/s2.h", "S/s3.c", "S/A/a.c", "S/A/A1/a1.c",
             "S/A/A1/a1.h", "S/B/b.c"})
        tree.makeFile(file);
}

TEST_F(WalkOrder, IsDepthFirstPreOrderInListingOrder)
{
    makeNestedTree(tree);
    walker.Run("*.*", tree.path("S"));
    EXPECT_EQ(events, tree.expectedEvents("S", "*.*"));

    std::vector<std::string> dirs;
    for (const std::string& event : events) {
        if (event.starts_with("D "))
            dirs.push_back(event.substr(2));
    }
    // The file system decides whether A or B is listed first, so both orders are accepted: S, A,
    // A1, B or S, B, A, A1. In either one A1 follows A directly, which a breadth-first walk would
    // break when A is listed first.
    const auto top = tree.listing("S");
    const bool aFirst = std::find(top.begin(), top.end(), "A") < std::find(top.begin(), top.end(), "B");
    const std::string s = tree.path("S/"), a = tree.path("S/A/"), a1 = tree.path("S/A/A1/"),
                      b = tree.path("S/B/");
    using Dirs = std::vector<std::string>;
    EXPECT_EQ(dirs, aFirst ? Dirs({s, a, a1, b}) : Dirs({s, b, a, a1}));
    // CurDir still names the last directory entered after Run has returned.
    EXPECT_EQ(walker.CurDir(), dirs.back());
}

TEST_F(WalkOrder, NameMaskSelectsFilesButEveryDirectoryIsEntered)
{
    makeNestedTree(tree);
    // The mask is in upper case and the files are in lower case, so this also checks that letter
    // case is ignored. A and B match no mask of their own and must be entered all the same.
    walker.Run("*.H", tree.path("S"));
    EXPECT_EQ(events, tree.expectedEvents("S", "*.h"));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                  [](const std::string& event) { return event.starts_with("F "); }),
        2);
}

TEST_F(WalkOrder, WithoutSubdirectoriesOnlyTheStartDirectory)
{
    makeNestedTree(tree);
    walker.SetIterateSubDirs(false);
    walker.Run("*.c", tree.path("S"));
    EXPECT_EQ(events, tree.expectedEvents("S", "*.c", Subdirs::Excluded));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                  [](const std::string& event) { return event.starts_with("D "); }),
        1);
}

TEST_F(WalkOrder, EmptyStartDirectoryGivesOneDirectory)
{
    tree.makeDir("empty");
    walker.Run("*.*", tree.path("empty"));
    // A directory without entries is still reported, with a slash at the end that the start path
    // did not have.
    EXPECT_EQ(events, std::vector<std::string>{"D " + tree.path("empty/")});
}

TEST_F(WalkOrder, StartDirectoryWithTrailingSlashOrDotSegments)
{
    makeNestedTree(tree);
    // The events are expected under S/, so neither the ".." nor the doubled way through A may show
    // up in the reported paths.
    walker.Run("*.*", tree.path("S/A/../"));
    EXPECT_EQ(events, tree.expectedEvents("S", "*.*"));
}

struct DirectoryMaskCase {
    const char* mask;
    const char* walkedFrom; // relative to the tree's root
    const char* nameMask;
};

class WalkDirectoryMask : public WalkOrder,
                          public ::testing::WithParamInterface<DirectoryMaskCase> {};

TEST_P(WalkDirectoryMask, WalksFromThatDirectory)
{
    makeNestedTree(tree);
    walker.Run(GetParam().mask, tree.path("S"));
    EXPECT_EQ(events, tree.expectedEvents(GetParam().walkedFrom, GetParam().nameMask));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Masks, WalkDirectoryMask,
    ::testing::Values(DirectoryMaskCase{"A/*.c", "S/A", "*.c"},
        DirectoryMaskCase{"A/A1/*.h", "S/A/A1", "*.h"},
        DirectoryMaskCase{"./B/*.*", "S/B", "*.*"},
        DirectoryMaskCase{"A/../B/*.*", "S/B", "*.*"}));
// clang-format on

TEST_F(WalkOrder, AbsoluteMaskIgnoresTheStartDirectory)
{
    makeNestedTree(tree);
    tree.makeDir("elsewhere");
    // The directory "elsewhere" exists, so a walk that wrongly began there would report it instead
    // of failing.
    walker.Run(tree.path("S/A/*.c"), tree.path("elsewhere"));
    EXPECT_EQ(events, tree.expectedEvents("S/A", "*.c"));
}

TEST_F(WalkOrder, SkipsHiddenSystemAndLinkedEntries)
{
    tree.makeDir("S/real");
    tree.makeFile("S/real/inside.txt");
    tree.makeFile("S/plain.txt");
    tree.makeFile("S/.hidden.txt");
    tree.makeDir("S/.hiddendir");
    tree.makeFile("S/.hiddendir/secret.txt");
    // The pipe and the socket have ordinary .txt names, so their type is the one thing that can
    // keep them out of the events.
    ASSERT_EQ(::mkfifo(tree.path("S/pipe.txt").c_str(), 0600), 0);
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = tree.path("S/socket.txt");
    // The path must be strictly shorter than sun_path: copy adds no terminator, and the zeroed
    // address supplies it from the bytes left over.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the directory; the descriptor is needed for
    // nothing else.
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink(tree.path("S/plain.txt"), tree.path("S/filelink.txt"));
    std::filesystem::create_directory_symlink(tree.path("S/real"), tree.path("S/dirlink"));
    // This link leads back to S, so a walk that followed links would come round to the same
    // directories again.
    std::filesystem::create_directory_symlink(tree.path("S"), tree.path("S/real/loop"));

    walker.Run("*.*", tree.path("S"));
    ::close(socketHandle);

    // The order can be written out here because one file and one directory are left to report in
    // S, and a directory's files come before its subdirectories.
    std::vector<std::string> expected{"D " + tree.path("S/"), "F " + tree.path("S/plain.txt"),
        "D " + tree.path("S/real/"), "F " + tree.path("S/real/inside.txt")};
    EXPECT_EQ(events, expected);
}

TEST_F(WalkOrder, FileNamesThatAreNotUtf8StayBytes)
{
    // The byte E9 followed by a dot is not valid UTF-8. The "?" in the mask has to match that
    // single byte, and the path must come back with the byte unchanged.
    const std::string name = "caf\xE9.txt";
    tree.makeFile(name);
    walker.Run("caf?.TXT", tree.root());
    EXPECT_EQ(events, (std::vector<std::string>{"D " + tree.path(""), "F " + tree.path(name)}));
}

TEST_F(WalkOrder, ManySubdirectoriesInOneDirectory)
{
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i)
        tree.makeDir("wide/d" + std::to_string(i));
    tree.makeFile("wide/d4999/last.c");
    walker.Run("*.c", tree.path("wide"));
    // One event for wide, 5000 for its subdirectories and one for last.c make 5002.
    EXPECT_EQ(events.size(), count + 2u);
    EXPECT_EQ(events, tree.expectedEvents("wide", "*.c"));
}

TEST_F(WalkOrder, DeepTreeWalksEveryLevel)
{
    constexpr int depth = 500;
    std::string relative = "deep";
    for (int i = 0; i < depth; ++i)
        relative += "/d";
    tree.makeDir(relative);
    tree.makeFile(relative + "/bottom.c");
    tree.makeFile("deep/d/top.c");
    walker.Run("*.c", tree.path("deep"));
    // The directory deep and the 500 levels below it give 501 events, and the two files bring that
    // to 503. This is an assertion that ends the test, since the next line indexes into events.
    ASSERT_EQ(events.size(), depth + 3u);
    // Events 0 and 1 are deep and deep/d; top.c comes next because the files of deep/d are
    // reported before the walk goes further down.
    EXPECT_EQ(events[2], "F " + tree.path("deep/d/top.c"));
    EXPECT_EQ(events.back(), "F " + tree.path(relative + "/bottom.c"));
    EXPECT_EQ(walker.CurDir(), tree.path(relative + "/"));
}

TEST_F(WalkOrder, DirectoryGoneBeforeItsTurnIsEnteredWithoutResults)
{
    tree.makeDir("S/one");
    tree.makeDir("S/two");
    tree.makeFile("S/one/f.c");
    tree.makeFile("S/two/f.c");
    const auto order = tree.listing("S");
    const std::string second = tree.path("S/" + order[1] + "/");
    // S has been listed by the time its first subdirectory is reported, so the second one is
    // already due when it is deleted here. The walk must still report it, find no files in it and
    // return without an error.
    walker.OnProcessDir = [&](const std::string& DirName) {
        events.push_back("D " + DirName);
        if (DirName == tree.path("S/" + order[0] + "/"))
            std::filesystem::remove_all(second);
    };
    walker.Run("*.c", tree.path("S"));
    EXPECT_EQ(events, (std::vector<std::string>{"D " + tree.path("S/"), "D " + tree.path("S/" + order[0] + "/"), "F " + tree.path("S/" + order[0] + "/f.c"), "D " + second}));
}

TEST_F(WalkOrder, LeavesTheCurrentDirectoryAndResolvesARelativeStart)
{
    makeNestedTree(tree);
    const auto before = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the walk,
    // before the checks. The value read in between shows that Run did not change it.
    std::filesystem::current_path(tree.root());
    walker.Run("*.*", "S");
    const auto during = std::filesystem::current_path();
    std::filesystem::current_path(before);
    EXPECT_EQ(during, std::filesystem::path(tree.root()));
    EXPECT_EQ(events, tree.expectedEvents("S", "*.*"));
}

class WalkCancel : public WalkOrder {};

TEST_F(WalkCancel, StopsAfterTheFileBeingHandled)
{
    makeNestedTree(tree);
    int pumped = 0;
    // The hook runs after a reported file, so the second call comes after the second file of S. S
    // has three files of its own, which leaves one that must not be reported.
    walker.processMessages = [&] {
        if (++pumped == 2)
            walker.SetCancelSearch(true);
    };
    walker.Run("*.*", tree.path("S"));

    auto expected = tree.expectedEvents("S", "*.*");
    expected.resize(3); // S, then its first two files
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(walker.CancelSearch());
}

TEST_F(WalkCancel, NextWalkVisitsOnlyItsOwnTree)
{
    makeNestedTree(tree);
    tree.makeDir("T/T1");
    tree.makeFile("T/T1/t.c");
    // Cancelled in A1, so B is still pending.
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec&) {
        if (FileName.find("/A1/") != std::string::npos)
            walker.SetCancelSearch(true);
    };
    walker.Run("*.*", tree.path("S"));
    // Without a cancel in the first walk, the second would prove nothing about leftovers.
    ASSERT_TRUE(walker.CancelSearch());

    recordEvents(walker, events);
    events.clear();
    walker.Run("*.*", tree.path("T"));
    // Run itself clears the cancel flag; the test does not reset it between the walks.
    EXPECT_FALSE(walker.CancelSearch());
    EXPECT_EQ(events, tree.expectedEvents("T", "*.*"));
}

TEST_F(WalkCancel, InADirectoryHandlerEntersNoFurtherDirectory)
{
    makeNestedTree(tree);
    walker.OnProcessDir = [&](const std::string& DirName) {
        events.push_back("D " + DirName);
        walker.SetCancelSearch(true);
    };
    walker.Run("*.h", tree.path("S"));
    EXPECT_EQ(events.front(), "D " + tree.path("S/"));
    // Just the directories are counted, which leaves open whether s2.h in S is still reported
    // after the cancel.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                  [](const std::string& event) { return event.starts_with("D "); }),
        1);
}

TEST_F(WalkOrder, HandlerExceptionLeavesRunAndTheNextWalkStartsClean)
{
    makeNestedTree(tree);
    // Thrown in A1, so B is still pending.
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec&) {
        events.push_back("F " + FileName);
        if (FileName.find("/A1/") != std::string::npos)
            throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(walker.Run("*.*", tree.path("S")), std::runtime_error);
    EXPECT_TRUE(events.back().starts_with("F " + tree.path("S/A/A1/"))) << events.back();
    const auto reference = tree.expectedEvents("S", "*.*");
    // Either file of A1 may be listed first, so the expected events are cut just after whichever
    // one threw. Anything reported out of turn before it would make the two lists differ.
    EXPECT_EQ(events, std::vector<std::string>(reference.begin(), std::find(reference.begin(), reference.end(), events.back()) + 1));

    recordEvents(walker, events);
    events.clear();
    // Starting in S/B keeps the expected list short: a directory left pending by the failed walk
    // would appear as an extra event.
    walker.Run("*.*", tree.path("S/B"));
    EXPECT_EQ(events, tree.expectedEvents("S/B", "*.*"));
}

// The error is the errno value that the exception's code must carry.
struct StartFailure {
    const char* name;
    const char* relative;
    int error;
};

class WalkStartFailure : public WalkOrder, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(WalkStartFailure, ThrowsBeforeAnyEvent)
{
    tree.makeFile("file.txt");
    tree.makeDir("locked/sub");
    ::chmod(tree.path("locked").c_str(), 0);
    // Root passes the permission check on a directory of mode 0, so that case cannot fail as
    // expected. The other two cases run for root as well.
    if (GetParam().error == EACCES && ::geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    const std::string start = tree.path(GetParam().relative);
    try {
        walker.Run("*.*", start);
        FAIL() << "no error for " << start;
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), GetParam().error);
        // The message has to contain the start path, so that a user can tell which directory
        // failed.
        EXPECT_NE(std::string(error.what()).find(start), std::string::npos) << error.what();
    }
    EXPECT_TRUE(events.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Starts, WalkStartFailure,
    ::testing::Values(StartFailure{"Missing", "missing", ENOENT},
        StartFailure{"File", "file.txt", ENOTDIR}, StartFailure{"Unreadable", "locked", EACCES}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(WalkStart, EmptyStartDirectoryIsAnError)
{
    TFileIterator walker;
    EXPECT_THROW(walker.Run("*.*", ""), std::system_error);
}

TEST_F(WalkOrder, SearchRecordNamesTheFileInItsDirectory)
{
    tree.makeFile("S/written.c", "12345");
    tree.makeFile("S/sub/inner.c", "ab");

    std::vector<std::string> records;
    // The record is checked inside the handler, while the walk is at the file's directory. The
    // file must be reachable in two ways: by its full path, which is CurDir plus the name, and by
    // a name relative to the open directory's descriptor.
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec& SR) {
        EXPECT_EQ(SR.Path(), FileName);
        EXPECT_EQ(FileName, walker.CurDir() + std::string(SR.Name()));
        EXPECT_EQ(::faccessat(SR.directoryDescriptor(), SR.nameInDirectory(), F_OK, 0), 0);
        records.emplace_back(SR.Name());
    };
    walker.Run("*.c", tree.path("S"));
    // The file in S comes before the one in S/sub, whatever order the entries of S are listed in.
    EXPECT_EQ(records, (std::vector<std::string>{"written.c", "inner.c"}));
}

} // namespace
