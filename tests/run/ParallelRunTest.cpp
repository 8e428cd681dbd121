#include "run/SearchRun.h"

#include "run/RecordingSink.h"
#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

void PrintTo(const SearchCounts& counts, std::ostream* out);

namespace {

constexpr std::size_t WindowChunk = FileScanner::ChunkSize;
constexpr std::size_t ThreadChunk = LargeFileBufferSize - 1;

// A file of '.' with text at offset, a word byte just before it and a blank just after.
std::string textAt(std::size_t size, std::size_t offset, std::string_view text)
{
    std::string content(size, '.');
    content.replace(offset, text.size(), text);
    content[offset - 1] = 'x';
    if (offset + text.size() < size)
        content[offset + text.size()] = ' ';
    return content;
}

// A file of size bytes, holes but for piece at offset, so that big files cost no disk.
void makeSparseFile(const std::string& path, std::size_t size, std::size_t offset, std::string_view piece)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).seekp(static_cast<std::streamoff>(offset)).write(piece.data(), piece.size());
    std::filesystem::resize_file(path, size);
}

class ParallelRunTest : public ::testing::Test {
protected:
    // A tree that exercises the scanner and the walk: words for every search type, the text
    // across and at the edges of both chunk sizes, hidden entries, links, a FIFO, an empty file
    // and an empty directory, and enough small files in enough directories to fill many batches.
    void makeMixedTree()
    {
        tree.makeFile("top.txt", "Cat at the top");
        tree.makeFile("words/cat.txt", "the cat sat");
        tree.makeFile("words/concat.c", "concat");
        tree.makeFile("words/catalog.h", "CATALOG");
        tree.makeFile("words/my_cat_x.txt", "my_cat_x");
        tree.makeFile("words/cat9.txt", "cat9");
        tree.makeFile("words/zero.bin", std::string("\0cat\0", 5));
        tree.makeFile("words/empty.txt", "");
        for (const std::size_t chunk : {WindowChunk, ThreadChunk}) {
            const std::string size = std::to_string(chunk);
            const std::size_t second = chunk - 5; // where chunk 1 starts for a text of 3
            tree.makeFile("edges/" + size + "/across.txt", textAt(chunk + 100, chunk - 1, "cat"));
            tree.makeFile("edges/" + size + "/second.txt", textAt(chunk + 100, second, "cat"));
            tree.makeFile("edges/" + size + "/last.txt", textAt(2 * chunk, chunk - 3, "cat"));
            tree.makeFile("edges/" + size + "/end.txt", textAt(chunk, chunk - 3, "cat"));
        }
        tree.makeFile(".hidden/cat.txt", "cat");
        tree.makeFile("words/.cat.txt", "cat");
        std::filesystem::create_symlink(tree.path("words/cat.txt"), tree.path("words/link.txt"));
        std::filesystem::create_directory_symlink(tree.path("words"), tree.path("edges/loop"));
        ::mkfifo(tree.path("words/pipe.txt").c_str(), 0600);
        tree.makeDir("empty");
        for (int dir = 0; dir < 12; ++dir) {
            for (int file = 0; file < 40; ++file) {
                const std::string name = "many/d" + std::to_string(dir) + "/f" + std::to_string(file);
                tree.makeFile(name + (file % 3 == 0 ? ".c" : ".txt"), file % 5 == 0 ? "Cat." : "dog");
            }
        }
    }

    SearchRequest request(std::string text, unsigned threads) const
    {
        SearchRequest r;
        r.text = std::move(text);
        r.startDirectory = tree.root();
        r.masks = {"*.*"};
        r.threads = threads;
        return r;
    }

    // The file goes between the walk's report and its scan, which then cannot open it.
    void removeBeforeItsScan(const std::string& doomed)
    {
        run.beforeScan = [doomed](const std::string& path) {
            if (path == doomed)
                std::filesystem::remove(path);
        };
    }

    WalkTree tree;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run{buffers};
};

struct ThreadCase {
    const char* name;
    SearchType type;
    LetterCase letterCase;
    std::vector<std::string> masks;
    bool searchSubdirs;
};

class ThreadTableTest : public ParallelRunTest,
                        public ::testing::WithParamInterface<std::tuple<ThreadCase, unsigned>> {
};

// The same list, counters and problems whatever the number of threads.
TEST_P(ThreadTableTest, GivesWhatOneThreadGives)
{
    const auto& [c, threads] = GetParam();
    makeMixedTree();
    SearchRequest r = request("cat", 1);
    r.type = c.type;
    r.letterCase = c.letterCase;
    r.masks = c.masks;
    r.searchSubdirs = c.searchSubdirs;
    RecordingSink one;
    const SearchCounts expected = run.run(r, one);
    ASSERT_GT(expected.files, 0u);

    r.threads = threads;
    RecordingSink many;
    EXPECT_EQ(run.run(r, many), expected);
    EXPECT_EQ(many.sortedFound(), one.sortedFound());
    EXPECT_EQ(many.problems.size(), one.problems.size());
    ASSERT_FALSE(many.reports.empty());
    EXPECT_EQ(many.reports.back(), expected);
    EXPECT_FALSE(run.wasCancelled());
    EXPECT_FALSE(many.offThread) << "the sink heard from another thread";
}

using enum SearchType;
constexpr LetterCase Matched = LetterCase::AsStored;
constexpr LetterCase Ignored = LetterCase::Folded;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ThreadTableTest, ::testing::Combine(
    ::testing::Values(
        ThreadCase{"AnyIgnoringCase", AnyOccurrence, Ignored, {"*.*"}, true},
        ThreadCase{"AnyMatchingCase", AnyOccurrence, Matched, {"*.*"}, true},
        ThreadCase{"WordIgnoringCase", WholeWord, Ignored, {"*.*"}, true},
        ThreadCase{"WordMatchingCaseTwoMasks", WholeWord, Matched, {"*.c", "*.txt"}, true},
        ThreadCase{"StartsIgnoringCaseTwoMasks", StartsWith, Ignored, {"*.*", "*.h"}, true},
        ThreadCase{"StartsMatchingCase", StartsWith, Matched, {"*.*"}, true},
        ThreadCase{"EndsIgnoringCase", EndsWith, Ignored, {"*.*"}, true},
        ThreadCase{"EndsMatchingCaseMasksWithDirectories", EndsWith, Matched, {"many/*.*", "words/*.txt"}, true},
        ThreadCase{"StartDirectoryOnly", AnyOccurrence, Ignored, {"*.*"}, false}),
    ::testing::Values(2u, 8u, 16u)), // 16: three walk threads
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "On" + std::to_string(std::get<1>(info.param));
    });
// clang-format on

// A tree wide and deep enough that every walk thread takes directories listed by another, with
// a chain deeper than the walk keeps open on one thread, gives what one thread gives.
TEST_F(ParallelRunTest, DeepWideTreeGivesWhatOneThreadGives)
{
    std::function<void(const std::string&, int)> branch = [&](const std::string& dir, int depth) {
        tree.makeFile(dir + "/x" + std::to_string(depth) + ".txt", depth % 2 == 0 ? "a cat" : "dog");
        if (depth == 0)
            return;
        for (int child = 0; child < 3; ++child)
            branch(dir + "/s" + std::to_string(child), depth - 1);
    };
    branch("wide", 5);
    std::string chain = "chain";
    for (int level = 0; level < 80; ++level)
        chain += "/c";
    tree.makeFile(chain + "/bottom.txt", "cat");
    tree.makeFile("chain/c/c/c/side/mid.txt", "cat");

    for (const std::vector<std::string>& masks : {std::vector<std::string>{"*.*"}, {"*.txt", "wide/*.txt"}}) {
        SearchRequest r = request("cat", 1);
        r.masks = masks;
        RecordingSink one;
        const SearchCounts expected = run.run(r, one);
        ASSERT_GT(expected.dirs, 400u);
        // The threads open the batches' directories again, or are given the walk's descriptors.
        for (const bool reopens : {true, false}) {
            run.reopensDirectories = reopens;
            for (const unsigned threads : {2u, 8u, 16u}) {
                SCOPED_TRACE(testing::Message() << threads << (reopens ? " reopening" : " given"));
                r.threads = threads;
                RecordingSink many;
                EXPECT_EQ(run.run(r, many), expected);
                EXPECT_EQ(many.sortedFound(), one.sortedFound());
            }
        }
    }
}

TEST_F(ParallelRunTest, EmptyTextListsEveryFileOnThreadsToo)
{
    makeMixedTree();
    RecordingSink one;
    const SearchCounts expected = run.run(request("", 1), one);
    RecordingSink many;
    EXPECT_EQ(run.run(request("", 8), many), expected);
    EXPECT_EQ(expected.found, expected.files);
    EXPECT_EQ(many.sortedFound(), one.sortedFound());
}

// Workers that wait get part of a big file another one scans. Alone in its directory, the file
// is split at the first chunk edge: an occurrence on either side of the split is judged by its
// true neighbours, and the file counts once.
TEST_F(ParallelRunTest, BigFileSearchedInRangesGivesTheWholeFilesAnswer)
{
    constexpr std::size_t Size = 20 << 20;
    constexpr std::size_t reached = WindowChunk - 3; // the first start after that edge, for "cat"
    constexpr std::size_t middle = reached + (Size - reached) / 2;
    struct Piece {
        std::size_t start; // of "cat", after the piece's first byte
        std::string_view bytes;
        bool found;
    };
    std::vector<Piece> pieces{{Size - 3, " cat", true}, {1, "", false}};
    for (const std::size_t start : {middle - 2, middle - 1, middle, middle + 1}) {
        pieces.push_back({start, " cat ", true});
        pieces.push_back({start, "xcaty", false});
    }
    for (const auto& [text, letterCase] : {std::pair{"cat", Matched}, std::pair{"CAT", Ignored}}) {
        for (const Piece& piece : pieces) {
            SCOPED_TRACE(testing::Message() << text << " in \"" << piece.bytes << "\" at " << piece.start);
            const std::string directory = tree.path("huge");
            std::filesystem::remove_all(directory);
            makeSparseFile(directory + "/big.txt", Size, piece.start - 1, piece.bytes);
            for (const auto& [threads, reopens] : {std::pair{1u, true}, std::pair{8u, true}, std::pair{8u, false}}) {
                run.reopensDirectories = reopens;
                SearchRequest r = request(text, threads);
                r.startDirectory = directory;
                r.type = WholeWord;
                r.letterCase = letterCase;
                RecordingSink sink;
                EXPECT_EQ(run.run(r, sink), (SearchCounts{1, 1, piece.found ? 1u : 0u}));
                EXPECT_EQ(sink.found.size(), piece.found ? 1u : 0u);
            }
        }
    }
}

// Cancelled at random moments, a run leaves what it examined: every listed file holds the text
// and is listed once, the found counter is the list's length, nothing is counted twice.
TEST_F(ParallelRunTest, CancelAtRandomMomentsLeavesAConsistentState)
{
    makeMixedTree();
    tree.makeFile("big/a.txt", std::string(8 * ThreadChunk, '.'));
    tree.makeFile("big/b.txt", std::string(8 * ThreadChunk, '.'));
    makeSparseFile(tree.path("big/shared.txt"), 40 << 20, (40 << 20) - 4, " cat");
    RecordingSink full;
    const SearchCounts all = run.run(request("cat", 8), full);
    const std::set<std::string> holding(full.found.begin(), full.found.end());

    std::mt19937 random(12);
    for (int attempt = 0; attempt < 40; ++attempt) {
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        SCOPED_TRACE(testing::Message() << "cancelled after " << delay.count() << " us");
        const auto deadline = std::chrono::steady_clock::now() + delay;
        RecordingSink stopping;
        stopping.answer = [&](int) { return std::chrono::steady_clock::now() < deadline; };
        const SearchCounts counts = run.run(request("cat", 1 + attempt % 8), stopping);
        const std::set<std::string> listed(stopping.found.begin(), stopping.found.end());
        EXPECT_EQ(listed.size(), stopping.found.size()) << "a name listed twice";
        EXPECT_TRUE(std::includes(holding.begin(), holding.end(), listed.begin(), listed.end()));
        EXPECT_EQ(counts.found, stopping.found.size());
        EXPECT_LE(counts.found, counts.files);
        EXPECT_LE(counts.files, all.files);
        EXPECT_LE(counts.dirs, all.dirs);
        EXPECT_EQ(stopping.reports.back(), counts);
        if (run.wasCancelled())
            EXPECT_EQ(run.countsSoFar(), counts);
        else
            EXPECT_EQ(counts, all);
    }
}

// A file that goes between the listing and its scan is one problem, with its path, however
// many threads scan; the run goes on.
TEST_F(ParallelRunTest, FileThatCannotBeOpenedIsReportedOnce)
{
    makeMixedTree();
    const std::string doomed = tree.path("words/cat.txt");
    removeBeforeItsScan(doomed);
    for (const unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        tree.makeFile("words/cat.txt", "cat");
        RecordingSink sink;
        const SearchCounts counts = run.run(request("cat", threads), sink);
        ASSERT_EQ(sink.problems.size(), 1u);
        EXPECT_EQ(sink.problems[0].text(), "Unable to open file : " + doomed);
        EXPECT_EQ(std::count(sink.found.begin(), sink.found.end(), doomed), 0);
        EXPECT_EQ(counts.found, sink.found.size());
        EXPECT_FALSE(sink.offThread);
    }
}

// While the sink shows a problem no worker starts a new file: at most the files already being
// scanned finish meanwhile, also when the queue fills and a walk thread would scan. Afterwards
// the run goes on to the end.
TEST_F(ParallelRunTest, RunWaitsWhileAProblemIsShown)
{
    // The first file the walk hands on, and more directories than the queue holds batches.
    makeMixedTree();
    const std::string doomed = tree.path("top.txt");
    for (int dir = 0; dir < 80; ++dir)
        tree.makeFile("wide/d" + std::to_string(dir) + "/f.txt", "a cat");
    removeBeforeItsScan(doomed);
    RecordingSink one;
    const SearchCounts expected = run.run(request("cat", 1), one);

    // Each thread that scans holds its first other file until the problem is shown, so that all
    // have work left; then each may finish the file it holds, and must wait before the next.
    for (const unsigned threads : {4u, 8u}) {
        SCOPED_TRACE(threads);
        tree.makeFile("top.txt", "dog");
        std::mutex mutex;
        std::condition_variable changed;
        bool shown = false;   // the held files may go on
        bool showing = false; // the sink is in the problem
        unsigned startedMeanwhile = 0;
        unsigned waiting = 0;
        run.beforeScan = [&](const std::string& path) {
            if (path == doomed) {
                std::filesystem::remove(path);
                return;
            }
            std::unique_lock lock(mutex);
            if (showing)
                ++startedMeanwhile;
            changed.notify_all();
            changed.wait(lock, [&] { return shown; });
        };
        run.whilePaused = [&] {
            const std::lock_guard lock(mutex);
            ++waiting;
            changed.notify_all();
        };
        RecordingSink sink;
        sink.onProblem = [&](const SearchProblem&) {
            std::unique_lock lock(mutex);
            shown = showing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return waiting == threads || startedMeanwhile > threads; });
            showing = false;
        };
        EXPECT_EQ(run.run(request("cat", threads), sink), expected);
        ASSERT_EQ(sink.problems.size(), 1u);
        EXPECT_LE(startedMeanwhile, threads);
        EXPECT_EQ(waiting, threads);
    }
}

TEST_F(ParallelRunTest, UnreadableStartDirectoryThrowsBeforeAnyReport)
{
    tree.makeFile("cat.txt", "cat");
    tree.makeFile("d/dog.txt", "dog");
    SearchRequest r = request("cat", 8);
    r.startDirectory = tree.path("absent");
    RecordingSink sink;
    EXPECT_THROW(run.run(r, sink), std::system_error);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(sink.found.empty());
    EXPECT_EQ(run.run(request("cat", 8), sink).found, run.run(request("cat", 1), sink).found);
}

} // namespace
