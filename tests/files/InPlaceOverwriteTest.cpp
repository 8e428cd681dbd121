/*
 * Checks that a save over a hard-linked file, which is written in place, keeps the old content
 * when the write stops halfway. Each save runs in a forked child under a file size limit, so it
 * can be made to break off at a chosen byte. The parent then looks at what is left on disk: the
 * file under its two names and the journal's state folder. Tests of recovery start with such a
 * torn save, take the entry from the journal, and then put it back or forget it. Parameterised
 * suites vary why keeping fails and what happens to the file afterwards.
 */
#include "files/FileOverwrite.h"
#include "files/InPlaceWriteError.h"
#include "files/OverwriteJournal.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t NoLimit = RLIM_INFINITY;

// A file with a second hard link, so that a save writes over it in place, and a state folder
// for the journal that does not exist yet.
class InPlaceOverwriteTest : public ::testing::Test {
protected:
    InPlaceOverwriteTest()
    {
        std::filesystem::create_directory(files);
        // The temporary stream closes at the end of the statement, so all 4020 bytes are on disk
        // before a test body forks or reads.
        std::ofstream(first, std::ios::binary) << oldText;
        std::filesystem::create_hard_link(first, second);
    }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // mismatch with the non-empty text a test expects.
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Saves text over the first name in a child process whose files may not grow beyond limit
    // bytes, as a kill or a power cut would stop the write there; the child ends at once, with
    // no chance to clean up. Returns what the save said: empty when it succeeded.
    std::string saveInChild(const std::string& text, rlim_t limit) const
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return "no pipe";
        // The child gets its own copy of the journal object. What the parent later sees through
        // its journal has therefore come by way of the disk, as it would for a new start of the
        // program.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            // By default SIGXFSZ kills a process that writes past the limit. Ignored, it lets the
            // write fail with EFBIG instead, so the save can report the error.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit holds for each regular file the child writes, the journal's copy included.
            // With 8192, the old 4020 bytes can be kept but the new 12020 cannot be written; with
            // 2048, the copy itself already fails.
            const rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
            std::string said;
            try {
                const int directory = ::open(files.c_str(), O_RDONLY | O_DIRECTORY);
                // The folder's descriptor and the bare name locate the file; the full path given
                // last is the one the tests expect to find in the journal entry.
                FileOverwrite::write(directory, "a.txt", text, journal, first.string());
            } catch (const InPlaceWriteError& error) {
                said = std::string(error.what()) + ". " + error.consequence();
            } catch (const std::system_error& error) {
                // The prefix tells an error raised outside the in-place write, such as EBUSY for a
                // locked file, from an InPlaceWriteError.
                said = std::string("not in place: ") + error.what();
            }
            // Leaving through _exit runs no destructors or exit handlers, so the child's copies of
            // the fixture members, scratch among them, are not torn down while the parent still
            // uses the folder.
            if (!said.empty() && ::write(channel[1], said.data(), said.size()) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        ::close(channel[1]);
        std::string said;
        char buffer[512];
        // The end of the pipe is reached only once every write end is closed, which is why the
        // parent closed its own first. Reading before waitpid also keeps the child from blocking
        // on a full pipe.
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(got));
        ::close(channel[0]);
        // WIFEXITED does not take -1 for a normal exit, so a waitpid that fails also fails the
        // check below.
        int status = -1;
        ::waitpid(child, &status, 0);
        // Without this check a child killed by a signal, or one that could not send its report,
        // would return empty text and pass for a successful save.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return said;
    }

    // What saveInChild returns when the old content was kept but the new text hit the limit. It is
    // compared word for word, so it has to follow any change to the error texts.
    std::string keptMessage() const
    {
        return "File too large. The file may now hold part of the new text; its content from before this save is "
               "kept in "
            + state.string() + ", and the next start of the program offers to put it back.";
    }

    // These members are initialised in the order declared, and each path builds on one above it,
    // so the order matters. scratch comes first and is therefore destroyed last.
    TemporaryDirectory scratch{"inplace"};
    std::filesystem::path files = scratch.path() / "files";
    std::filesystem::path first = files / "a.txt";
    std::filesystem::path second = files / "b.txt";
    std::filesystem::path state = scratch.path() / "state" / "rummagew";
    // mutable because the const saveInChild hands it to the save as a non-const object.
    mutable OverwriteJournal journal{state.string()};
    // The lengths are chosen around the limits: 4020 old bytes lie between 2048 and 8192, and
    // 12020 new bytes lie above 8192.
    std::string oldText = std::string(4000, 'o') + "end of the old text\n";
    std::string newText = std::string(12000, 'n') + "end of the new text\n";
};

TEST_F(InPlaceOverwriteTest, AWriteCutShortLeavesTheOldContentKeptAndPutBackIntoBothNames)
{
    EXPECT_EQ(saveInChild(newText, 8192), keptMessage());
    EXPECT_TRUE(read(second) == newText.substr(0, 8192)); // torn, as it is today without the journal

    const auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 1U);
    struct stat status {};
    ASSERT_EQ(::stat(first.c_str(), &status), 0);
    EXPECT_EQ(entries[0].path, first.string());
    EXPECT_EQ(entries[0].device, status.st_dev);
    EXPECT_EQ(entries[0].inode, status.st_ino);
    // The entry records the 4020 bytes from before the save, not the 8192 the torn file has now.
    EXPECT_EQ(entries[0].size, off_t(oldText.size()));
    EXPECT_TRUE(journal.content(entries[0]) == oldText);
    EXPECT_EQ(journal.examine(entries[0]), OverwriteJournal::FileNow::AsLeft);
    ASSERT_EQ(::stat(state.c_str(), &status), 0);
    // The mask takes in the set-id and sticky bits too, so the folder must be exactly 0700: kept
    // content is readable by its owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0700U);

    // Putting back writes into the same inode, so the second name shows the old text as well.
    // Success also drops the entry and leaves no file behind in the state folder.
    FileOverwrite::putBack(journal, entries[0]);
    EXPECT_TRUE(read(first) == oldText);
    EXPECT_TRUE(read(second) == oldText);
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_TRUE(std::filesystem::is_empty(state));
}

// Each later save of a torn file keeps the content from before the first one, and the save
// that completes drops it.
TEST_F(InPlaceOverwriteTest, OnlyTheSaveThatCompletesDropsTheKeptContent)
{
    EXPECT_EQ(saveInChild(newText, 8192), keptMessage());
    // The file is already torn when this save starts. Keeping its present content would replace
    // the good copy with 8192 bytes of 'n', so the entry from the first save has to survive.
    EXPECT_EQ(saveInChild(std::string(9000, 'x'), 6000), keptMessage());
    // Only the 6000 bytes that the second save got to write are compared; what follows them is
    // left open.
    EXPECT_TRUE(read(first).starts_with(std::string(6000, 'x')));
    auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_TRUE(journal.content(entries[0]) == oldText);

    // Six bytes over a longer torn file: the exact comparison below also shows that the old tail
    // was cut off.
    EXPECT_EQ(saveInChild("short\n", NoLimit), "");
    EXPECT_EQ(read(first), "short\n");
    EXPECT_EQ(read(second), "short\n");
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_TRUE(std::filesystem::is_empty(state));
}

// A save under way in another window holds the file: a later start neither offers its kept
// content nor writes it back, and no other save writes over it meanwhile.
TEST_F(InPlaceOverwriteTest, ASaveUnderWayElsewhereIsNeitherOfferedNorWrittenOver)
{
    EXPECT_EQ(saveInChild(newText, 8192), keptMessage());
    const auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 1U);
    const std::string torn = read(first);

    const int writer = ::open(first.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // flock belongs to the open file description, not to the process. This lock therefore stands
    // against the child's save and also against putBack in this same process, since both open the
    // file for themselves.
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(journal.entries().empty());
    try {
        // Uses the entry fetched before the lock was taken, since entries() now leaves it out.
        // putBack must notice the lock by itself.
        FileOverwrite::putBack(journal, entries[0]);
        ADD_FAILURE() << "put back over a save under way";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::device_or_resource_busy);
    }
    EXPECT_EQ(saveInChild("another save\n", NoLimit),
        std::string("not in place: ") + std::system_error(EBUSY, std::generic_category()).what());
    EXPECT_TRUE(read(first) == torn);
    ::close(writer);

    // Closing the descriptor released the lock, so the entry is listed again and the one fetched
    // earlier can still be put back.
    ASSERT_EQ(journal.entries().size(), 1U);
    FileOverwrite::putBack(journal, entries[0]);
    EXPECT_TRUE(read(second) == oldText);
}

// Where the old content cannot be kept, the file is not touched.
enum class KeepingFails {
    CopyTooLarge,
    FolderIsALink,
    NoFolder
};

std::string keepingFailsName(const ::testing::TestParamInfo<KeepingFails>& info)
{
    // Indexed by the enumerator's value, so the names must stay in the order of KeepingFails.
    constexpr const char* Names[] = {"CopyTooLarge", "FolderIsALink", "NoFolder"};
    return Names[std::size_t(info.param)];
}

class RefusedInPlaceOverwriteTest : public InPlaceOverwriteTest, public ::testing::WithParamInterface<KeepingFails> {};

TEST_P(RefusedInPlaceOverwriteTest, RefusesTheSaveAndWritesNothing)
{
    rlim_t limit = NoLimit;
    std::string reason = "File too large";
    std::string folder = state.string();
    switch (GetParam()) {
    case KeepingFails::CopyTooLarge:
        limit = 2048; // the new text would fit, its old content does not
        break;
    case KeepingFails::FolderIsALink:
        std::filesystem::create_directories(scratch.path() / "elsewhere");
        std::filesystem::create_directory(state.parent_path());
        // Only the last part of the path is a link, and it leads to a real folder, so a journal
        // that followed it would succeed and leave its copy in elsewhere.
        std::filesystem::create_directory_symlink(scratch.path() / "elsewhere", state);
        reason = "Not a directory";
        break;
    case KeepingFails::NoFolder:
        // Replaced before the fork, so the child's copy of the journal has no folder either.
        journal = OverwriteJournal(OverwriteJournal::folderFor(nullptr, nullptr));
        reason = "No such file or directory";
        folder = "the state folder (neither XDG_STATE_HOME nor HOME is set)";
        break;
    }
    struct stat before {};
    ASSERT_EQ(::stat(first.c_str(), &before), 0);
    EXPECT_EQ(saveInChild("new\n", limit),
        reason + ". This file is written over in place, and its content could not first be kept in " + folder
            + ", so nothing was written.");
    EXPECT_TRUE(read(first) == oldText);
    EXPECT_TRUE(read(second) == oldText);
    struct stat after {};
    ASSERT_EQ(::stat(first.c_str(), &after), 0);
    // Comparing the time down to the nanosecond also catches a write that was undone or that put
    // the same bytes back.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (GetParam() == KeepingFails::FolderIsALink)
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path() / "elsewhere"));
    else
        EXPECT_TRUE(journal.entries().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RefusedInPlaceOverwriteTest,
    ::testing::Values(KeepingFails::CopyTooLarge, KeepingFails::FolderIsALink, KeepingFails::NoFolder),
    keepingFailsName);
// clang-format on

// What became of the file after the write that did not finish decides whether its old content is
// put back: never over a file changed since.
enum class LaterChange {
    None,
    SameContentWrittenBack,
    AnotherFileAtTheName,
    ModifiedAnHourLater
};

std::string laterChangeName(const ::testing::TestParamInfo<LaterChange>& info)
{
    // Has to keep the order of LaterChange, whose value is the index.
    constexpr const char* Names[] = {"None", "SameContentWrittenBack", "AnotherFileAtTheName", "ModifiedAnHourLater"};
    return Names[std::size_t(info.param)];
}

class InterruptedOverwriteTest : public InPlaceOverwriteTest, public ::testing::WithParamInterface<LaterChange> {};

TEST_P(InterruptedOverwriteTest, PutsBackOnlyIntoTheFileAsTheWriteLeftIt)
{
    EXPECT_EQ(saveInChild(newText, 8192), keptMessage());
    // The torn text is what remains unless a case below says otherwise; the case with the later
    // time relies on this default.
    std::string expected = newText.substr(0, 8192);
    auto found = OverwriteJournal::FileNow::AsLeft;
    switch (GetParam()) {
    case LaterChange::None:
        expected = oldText;
        break;
    case LaterChange::SameContentWrittenBack:
        // Emptying and refilling keeps the inode, so this is still the file of the entry. Its
        // content equals the kept copy, which counts as Whole although the modification time has
        // moved.
        std::filesystem::resize_file(first, 0);
        std::ofstream(first, std::ios::binary) << oldText;
        expected = oldText;
        found = OverwriteJournal::FileNow::Whole;
        break;
    case LaterChange::AnotherFileAtTheName:
        // The second name still holds the torn inode, so the new file cannot be given the same
        // inode number by chance.
        std::filesystem::remove(first);
        std::ofstream(first, std::ios::binary) << "a file of its own\n";
        expected = "a file of its own\n";
        found = OverwriteJournal::FileNow::ChangedSince;
        break;
    case LaterChange::ModifiedAnHourLater: {
        struct stat status {};
        ASSERT_EQ(::stat(first.c_str(), &status), 0);
        // Moves only the modification time, 3600 seconds ahead; the torn bytes stay. The time
        // alone must be enough to stop the old content from being put back.
        const timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec + 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, first.c_str(), times, 0), 0);
        found = OverwriteJournal::FileNow::ChangedSince;
        break;
    }
    }
    const auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(journal.examine(entries[0]), found);
    if (found == OverwriteJournal::FileNow::ChangedSince) {
        try {
            FileOverwrite::putBack(journal, entries[0]);
            ADD_FAILURE() << "put back over a file changed since";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
        }
        // A refusal does not drop the entry: the kept content stays until forget is called for it.
        EXPECT_EQ(journal.entries().size(), 1U);
        journal.forget(entries[0]);
    } else {
        // For a file found Whole the text stays as it is, and the call serves to clear the entry.
        FileOverwrite::putBack(journal, entries[0]);
    }
    EXPECT_TRUE(read(first) == expected);
    EXPECT_TRUE(journal.entries().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InterruptedOverwriteTest,
    ::testing::Values(LaterChange::None, LaterChange::SameContentWrittenBack, LaterChange::AnotherFileAtTheName,
        LaterChange::ModifiedAnHourLater),
    laterChangeName);
// clang-format on

TEST(OverwriteJournalFolderTest, FollowsTheStateHomeElseTheHomeFolder)
{
    EXPECT_EQ(OverwriteJournal::folderFor("/state", "/home/u"), "/state/rummagew");
    // A state home that is not an absolute path is passed over, and the folder under the home
    // directory is used.
    EXPECT_EQ(OverwriteJournal::folderFor("relative", "/home/u"), "/home/u/.local/state/rummagew");
    EXPECT_EQ(OverwriteJournal::folderFor("", "/home/u"), "/home/u/.local/state/rummagew");
    EXPECT_EQ(OverwriteJournal::folderFor(nullptr, nullptr), "");
}

} // namespace
