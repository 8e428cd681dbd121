/*
 * Puts TFileIterator through trees and changes that a plain walk by path would get wrong:
 * thousands of bytes of path, more levels than open descriptors, entries swapped for links during
 * the walk, and pseudo file systems. Trees too long for a whole path are built and removed one
 * level at a time, relative to an open directory. Handlers set on the walker record events, and in
 * two tests pass the found file to FileScanner through the directory's descriptor, as a caller
 * would. Objects in the depth test are declared so that the descriptor limit is lifted before the
 * long tree is removed.
 */
#include "WalkTree.h"

#include "scan/FileScanner.h"
#include "walk/TFileIterator.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Reads errno at the time it is called, so it has to come straight after the system call it
// judges.
void check(bool done, const std::string& what)
{
    if (!done)
        throw std::system_error(errno, std::generic_category(), what);
}

// Builds and removes trees whose paths are too long for any call that takes a whole path.
class LongTree {
public:
    explicit LongTree(const std::string& root)
        : root(root)
    {
    }
    // Empties the root but leaves the root directory itself. An exception leaving a destructor
    // would end the program, so a failed removal is turned into a test failure instead.
    ~LongTree()
    {
        const int directory = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
        if (directory < 0)
            return;
        try {
            removeContents(directory);
        } catch (const std::system_error& error) {
            ADD_FAILURE() << "the tree was not removed: " << error.what();
        }
        ::close(directory);
    }

    // Makes relative (under the root) and then count levels of name below it; returns the
    // path of the deepest one, ending in "/".
    std::string makeChain(const std::string& relative, const std::string& name, int count,
        const std::vector<std::pair<int, std::string>>& filesAtLevel = {}) const
    {
        // The part given as relative is short enough for whole paths; from here down the chain is
        // made one name at a time.
        std::filesystem::create_directories(root + "/" + relative);
        int directory = ::open((root + "/" + relative).c_str(), O_RDONLY | O_DIRECTORY);
        check(directory >= 0, relative);
        std::string path = root + "/" + relative + "/";
        for (int level = 1; level <= count; ++level) {
            check(::mkdirat(directory, name.c_str(), 0755) == 0, name);
            // The new level is opened before its parent is closed, so at most two directories are
            // open at once however long the chain gets. The path is merely put together as text
            // and is not handed to a system call here.
            const int next = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(directory);
            directory = next;
            check(directory >= 0, name);
            path += name + "/";
            // Levels count from 1, so a file at level count lands in the deepest directory, and
            // level 0, the directory named by relative, gets none.
            for (const auto& [at, file] : filesAtLevel) {
                if (at == level)
                    writeFile(directory, file, "a needle here");
            }
        }
        ::close(directory);
        return path;
    }

    // Makes a subdirectory with one file in the directory at the given depth of a chain.
    void makeSideDir(const std::string& relative, const std::string& name, int depth,
        const std::string& side, const std::string& file) const
    {
        int directory = ::open((root + "/" + relative).c_str(), O_RDONLY | O_DIRECTORY);
        // Goes depth levels down from relative. If a level cannot be opened the loop stops with a
        // negative descriptor, and the check below reports it.
        for (int level = 0; level < depth && directory >= 0; ++level) {
            const int next = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(directory);
            directory = next;
        }
        check(directory >= 0 && ::mkdirat(directory, side.c_str(), 0755) == 0, side);
        const int sideDirectory = ::openat(directory, side.c_str(), O_RDONLY | O_DIRECTORY);
        // The text lacks the word searched for, so this file is found by its name but must not be
        // among those holding the text.
        writeFile(sideDirectory, file, "no such text");
        ::close(sideDirectory);
        ::close(directory);
    }

private:
    static void writeFile(int directory, const std::string& name, const std::string& content)
    {
        const int file = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write counts as a failure too, since the scanner tests depend on the whole text
        // being there.
        check(file >= 0 && ::write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size()),
            name);
        ::close(file);
    }

    // Depth first, holding one descriptor at a time, so that a chain deeper than the descriptors
    // an ordinary user may hold is removed too.
    static void removeContents(int top)
    {
        // The way back up opens directories anew, so top is recognised by its device and inode and
        // not by its descriptor.
        struct stat topStatus {};
        check(::fstat(top, &topStatus) == 0, "top");
        // A duplicate, because the loop closes current as it moves and the caller still closes top
        // itself.
        int current = ::fcntl(top, F_DUPFD_CLOEXEC, 0);
        for (;;) {
            if (const auto below = firstSubdirectory(current)) {
                const int next = ::openat(current, below->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
                check(next >= 0, *below);
                ::close(current);
                current = next;
                continue;
            }
            // No subdirectory is left at this point, so all remaining entries can be unlinked as
            // files, links included.
            for (const std::string& name : namesIn(current))
                ::unlinkat(current, name.c_str(), 0);
            // Taken before the directory is closed: its device and inode are what tell top apart
            // and what find its entry in the parent.
            struct stat emptied {};
            check(::fstat(current, &emptied) == 0, "emptied");
            const int parent = ::openat(current, "..", O_RDONLY | O_DIRECTORY);
            ::close(current);
            // Top is empty now. Going on would remove it from its parent and carry on in
            // directories outside the tree.
            if (emptied.st_dev == topStatus.st_dev && emptied.st_ino == topStatus.st_ino) {
                ::close(parent);
                return;
            }
            check(parent >= 0, "..");
            // The name used on the way down is not kept, as that would need a list as long as the
            // chain; the entry is found again by inode and device.
            for (const std::string& name : namesIn(parent)) {
                struct stat status {};
                if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                    && status.st_ino == emptied.st_ino && status.st_dev == emptied.st_dev)
                    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
            }
            current = parent;
        }
    }

    // A link to a directory does not count as one here. It is unlinked like a file, and removal
    // does not leave the tree through it.
    static std::optional<std::string> firstSubdirectory(int directory)
    {
        for (const std::string& name : namesIn(directory)) {
            struct stat status {};
            if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode))
                return name;
        }
        return std::nullopt;
    }

    // Reads all names before returning, so callers can delete entries without disturbing a listing
    // in progress.
    static std::vector<std::string> namesIn(int directory)
    {
        std::vector<std::string> names;
        // Opening "." gives a descriptor with a read position of its own, so the listing starts at
        // the beginning each time. The stream takes it over and closedir closes it, while the
        // caller's descriptor stays open.
        const int copy = ::openat(directory, ".", O_RDONLY | O_DIRECTORY);
        DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
        check(listing != nullptr, "listing");
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(listing);
        return names;
    }

    std::string root;
};

// Fewer descriptors than the tree has levels, so that a walk holding one per level fails.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        // Lowers the soft limit alone and does not raise it if it is already smaller. The hard
        // limit stays as it was, which is what lets the destructor set the old value again without
        // privileges.
        lowered.rlim_cur = std::min(limit, saved.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved); }

private:
    rlimit saved{};
};

// Records events as "D " plus a directory and "F " plus a file; files() and directoryCount() pick
// one kind out of them.
class WalkSafety : public ::testing::Test {
protected:
    void SetUp() override { recordEvents(walker, events); }

    std::vector<std::string> files() const
    {
        std::vector<std::string> found;
        for (const std::string& event : events) {
            if (event.starts_with("F "))
                found.push_back(event.substr(2));
        }
        return found;
    }

    long directoryCount() const
    {
        return std::count_if(events.begin(), events.end(),
            [](const std::string& event) { return event.starts_with("D "); });
    }

    WalkTree tree;
    TFileIterator walker;
    std::vector<std::string> events;
};

TEST_F(WalkSafety, DepthAndPathLengthHaveNoLimit)
{
    constexpr int deepLevels = 1100; // more levels than descriptors allowed below
    constexpr int longLevels = 40;   // names of 120 bytes: 4,800 bytes of path
    constexpr int sideLevel = 600;
    const LongTree longTree(tree.root());
    const std::string deepest = longTree.makeChain("S/a", "dddd", deepLevels, {{deepLevels, "bottom.c"}});
    // The side directory hangs 600 levels down, so if the chain is listed first the walk has to
    // come back up 500 levels to reach it.
    longTree.makeSideDir("S/a", "dddd", sideLevel, "side", "side.c");
    const std::string longName(120, 'n');
    const std::string longest = longTree.makeChain("S/b", longName, longLevels, {{longLevels, "far.c"}});
    // Linux takes at most 4096 bytes of path in one call. The deep chain adds 1100 times 5 bytes,
    // the long one 40 times 121, so each passes that by its own names.
    ASSERT_GT(deepest.size(), 4096u);
    ASSERT_GT(longest.size(), 4096u);

    // Set after the trees are built and in force for both walks below. Being declared after
    // longTree, it is destroyed first, so the removal runs under the old limit.
    const DescriptorLimit limit(256);
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner(buffers);
    scanner.setSearch("needle", SearchType::AnyOccurrence, LetterCase::AsStored);
    std::set<std::string> holdingText;
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec& SR) {
        events.push_back("F " + FileName);
        // The full path is too long to open, so the scanner has to reach the file by its short
        // name in the open directory. FileName serves to tell the files apart.
        if (scanner.containsText(FileName, SR.directoryDescriptor(), SR.nameInDirectory()))
            holdingText.insert(FileName);
    };
    walker.Run("*.c", tree.path("S"));

    // That is 3 + 1100 + 1 + 40 = 1144 directories. A level skipped or entered twice would change
    // the sum.
    EXPECT_EQ(directoryCount(), 3 + deepLevels + 1 + longLevels); // S, a, b, the chains, side
    std::string side = tree.path("S/a/");
    for (int level = 0; level < sideLevel; ++level)
        side += "dddd/";
    const std::vector<std::string> expected{deepest + "bottom.c", side + "side/side.c", longest + "far.c"};
    std::vector<std::string> found = files();
    std::sort(found.begin(), found.end());
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(found, sortedExpected);
    EXPECT_EQ(holdingText, (std::set<std::string>{deepest + "bottom.c", longest + "far.c"}));

    events.clear();
    // Puts the recording handler back, since the one above would scan as well.
    recordEvents(walker, events);
    walker.Run("*.c", longest); // a start directory too long for one lookup
    EXPECT_EQ(files(), std::vector<std::string>{longest + "far.c"});
}

TEST_F(WalkSafety, DirectorySwappedForALinkIsNotFollowed)
{
    tree.makeFile("S/first.c");
    tree.makeFile("S/sub/inside.c");
    tree.makeFile("elsewhere/outside.c");
    // The listing of S is read before its files are reported, so the swap comes between the
    // listing that saw a directory and the walk entering it.
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec&) {
        events.push_back("F " + FileName);
        if (FileName == tree.path("S/first.c")) {
            // The old directory is moved away and not deleted, so the name sub can be reused for
            // the link at once.
            std::filesystem::rename(tree.path("S/sub"), tree.path("S/moved"));
            std::filesystem::create_directory_symlink(tree.path("elsewhere"), tree.path("S/sub"));
        }
    };
    walker.Run("*.c", tree.path("S"));
    for (const std::string& file : files())
        EXPECT_EQ(file.find("outside"), std::string::npos) << file;
}

TEST_F(WalkSafety, FileSwappedForALinkIsNotScanned)
{
    tree.makeFile("S/plain.c", "nothing");
    tree.makeFile("elsewhere/target.c", "a needle here");
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner(buffers);
    scanner.setSearch("needle", SearchType::AnyOccurrence, LetterCase::AsStored);
    std::vector<std::string> problems;
    scanner.onProblem = [&](ScanProblem, const std::string& fileName) { problems.push_back(fileName); };
    // Starts as true so that the test also fails if the handler is not called at all.
    bool found = true;
    walker.OnFoundFile = [&](const std::string& FileName, const TSearchRec& SR) {
        // The swap happens after the walk has seen a plain file and before the scanner opens it.
        // The link's target holds the word, so following it would give true.
        std::filesystem::remove(FileName);
        std::filesystem::create_symlink(tree.path("elsewhere/target.c"), FileName);
        found = scanner.containsText(FileName, SR.directoryDescriptor(), SR.nameInDirectory());
    };
    walker.Run("*.c", tree.path("S"));
    EXPECT_FALSE(found);
    // The refusal is reported once, under the name the walk gave and not that of the link's
    // target.
    EXPECT_EQ(problems, std::vector<std::string>{tree.path("S/plain.c")});
}

// A walk that matches no file still lets pending work run, once per directory at least, and a
// cancel from that work stops the walk there.
TEST_F(WalkSafety, PendingWorkRunsAfterDirectoriesToo)
{
    for (const char* file : {"S/a/x.txt", "S/b/y.txt", "S/b/c/z.txt"})
        tree.makeFile(file);
    int pumped = 0;
    // No file matches the mask, so these calls can come from directories alone: S, a, b and c,
    // four at least. More calls are allowed.
    walker.processMessages = [&] { ++pumped; };
    walker.Run("*.none", tree.path("S"));
    EXPECT_EQ(directoryCount(), 4);
    EXPECT_GE(pumped, 4);

    events.clear();
    // The first call cancels, so S is reported and neither a nor b is entered.
    walker.processMessages = [&] { walker.SetCancelSearch(true); };
    walker.Run("*.none", tree.path("S"));
    EXPECT_EQ(events, std::vector<std::string>{"D " + tree.path("S/")});
}

// A path that cannot be queried counts as not having the type, so a missing mount leads to a skip
// and not to a failure.
bool hasFileSystemType(const char* path, long type)
{
    struct statfs status {};
    return ::statfs(path, &status) == 0 && status.f_type == type;
}

// /dev/pts is devpts wherever there are terminals: left out by its type, while /dev/shm, a
// tmpfs of ordinary files, is searched.
TEST_F(WalkSafety, PseudoFileSystemsAreNotEntered)
{
    constexpr long devpts = 0x1cd1;
    constexpr long tmpfs = 0x01021994;
    if (!hasFileSystemType("/dev/pts", devpts))
        GTEST_SKIP() << "/dev/pts is no devpts here";
    walker.SetUseDirList(true);
    // Nothing matches the mask, so no file of /dev is reported; the directories entered are read
    // from the walker's own list.
    walker.Run("*.none", "/dev");
    const std::vector<std::string>& dirs = *walker.DirList();
    const auto entered = [&](const std::string& dir) {
        return std::find(dirs.begin(), dirs.end(), dir) != dirs.end();
    };
    // Shows that the walk did start and fill the list; without it, the absence of /dev/pts/ below
    // would also hold for an empty list.
    EXPECT_TRUE(entered("/dev/"));
    EXPECT_FALSE(entered("/dev/pts/"));
    if (hasFileSystemType("/dev/shm", tmpfs)) {
        EXPECT_TRUE(entered("/dev/shm/"));
    }
}

} // namespace
