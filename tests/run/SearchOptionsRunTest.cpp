/*
 * Runs whole searches over small trees on disk and checks which files the options leave out and
 * how the run counts them. The main fixture builds one tree, found() searches it and gives back
 * sorted relative paths, and the tests then ask the run for its Exclusions. The file limits have a
 * test that builds its own files right at the edges. Both suites expect the same answers with 1
 * and 16 threads, so nothing may depend on the order of finding.
 */
#include "run/SearchRun.h"

#include "run/RecordingSink.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it stays outside
// the unnamed namespace, beside the global type it prints.
void PrintTo(const Exclusions& e, std::ostream* out)
{
    *out << e.folders << " folders, " << e.files << " files, " << e.tooBig << " too big, " << e.binary
         << " binary, " << e.ignored << " ignored, " << e.hidden << " hidden";
}

namespace {

constexpr const char* Needle = "needle\n";

// Every file holds the needle; the names say which rule leaves them out.
class SearchOptionsRunTest : public ::testing::TestWithParam<unsigned> {
protected:
    SearchOptionsRunTest()
    {
        tree.makeFile(".git/info/exclude", "# local\n*.secret\n");
        tree.makeFile(".gitignore", "*.log\n!important.log\n/build/\ndocs/*.tmp\nvendor/\nspaced.txt   \n");
        for (const char* name : {"a.c", "debug.log", "important.log", "x.secret", "spaced.txt", "app.min.js",
                 "build/out.c", "src/build/kept.c", "docs/a.tmp", "docs/sub/b.tmp", "vendor/lib.c",
                 "src/trace.log", "src/x.gen", "src/sub/x.bak", "src/sub/y.c", "node_modules/m.js",
                 "lib/node_modules/n.js"})
            tree.makeFile(name, Needle);
        // Git re-includes nothing below an excluded directory.
        tree.makeFile("vendor/.gitignore", "!lib.c\n");
        // The deeper file wins, and .ignore wins over .gitignore beside it.
        tree.makeFile("src/.gitignore", "!*.log\n*.gen\n");
        tree.makeFile("src/.ignore", "!x.gen\n");
        // The carriage return must not count as part of the pattern, or src/sub/x.bak would be
        // found.
        tree.makeFile("src/sub/.gitignore", "*.bak\r\n");
    }

    // Returns the paths below the root, without the root and its slash. The sink keeps what
    // earlier runs found, so a test calls this once; sorting makes the result independent of the
    // threads.
    std::vector<std::string> found(const SearchOptions& options, bool subdirs = true)
    {
        SearchRequest request;
        request.text = "needle";
        request.searchSubdirs = subdirs;
        request.startDirectory = tree.root();
        request.masks = {"*.*"};
        request.threads = GetParam();
        request.options = options;
        run.run(request, sink);
        std::vector<std::string> relative;
        for (const std::string& path : sink.sortedFound())
            relative.push_back(path.substr(tree.root().size() + 1));
        return relative;
    }

    WalkTree tree;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run{buffers};
    RecordingSink sink;
};

// build/ and vendor/ count once each as folders that are not entered, not once per file inside.
// For the same reason vendor/.gitignore is missing among the 5 hidden entries.
TEST_P(SearchOptionsRunTest, GitignoreFilesAsGitReadsThem)
{
    SearchOptions options;
    options.FollowGitignore = true;
    EXPECT_EQ(found(options), (std::vector<std::string>{"a.c", "app.min.js", "docs/sub/b.tmp", "important.log", "lib/node_modules/n.js", "node_modules/m.js", "src/build/kept.c", "src/sub/y.c", "src/trace.log", "src/x.gen"}));
    // debug.log, x.secret, spaced.txt, build/, docs/a.tmp, vendor/, src/sub/x.bak; .git/,
    // .gitignore, src/.gitignore, src/.ignore, src/sub/.gitignore
    EXPECT_EQ(run.excluded(), (Exclusions{0, 0, 0, 0, 7, 5}));
}

// As git warns of it: the run goes on with the other rules and tells of the file once.
TEST_P(SearchOptionsRunTest, AHugeIgnoreFileIsLeftOutAndTold)
{
    // 3 GiB does not fit a signed 32-bit integer, hence the wide type for the shift. Without this
    // file's !*.log, the root's *.log leaves out trace.log again.
    std::filesystem::resize_file(tree.path("src/.gitignore"), std::uintmax_t{3} << 30);
    SearchOptions options;
    options.FollowGitignore = true;
    const std::vector<std::string> listed = found(options);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "src/trace.log"), 0);
    ASSERT_EQ(sink.problems.size(), 1u);
    EXPECT_EQ(sink.problems[0].text(), "Ignore file of 100 MB or more, not followed : " + tree.path("src/.gitignore"));
}

TEST_P(SearchOptionsRunTest, MasksMatchOwnNamesAndAFolderLeftOutIsNotEntered)
{
    SearchOptions options;
    options.ExcludeFolders = "NODE_modules;bui?d;;docs";
    options.ExcludeFiles = "*.min.js;*.log;x.*";
    EXPECT_EQ(found(options), (std::vector<std::string>{"a.c", "spaced.txt", "src/sub/y.c", "vendor/lib.c"}));
    // 5 folders: build, src/build, docs, node_modules and lib/node_modules, matched whatever their
    // case; the empty mask between ;; leaves nothing out. 7 files: app.min.js, three .log files
    // and three named x.*. 6 hidden: vendor is entered now, so its .gitignore counts too.
    EXPECT_EQ(run.excluded(), (Exclusions{5, 7, 0, 0, 0, 6}));
    EXPECT_EQ(run.countsSoFar().dirs, 5u); // the root, src, src/sub, vendor, lib
}

TEST_P(SearchOptionsRunTest, FoldersAreNotCountedWhereTheSearchDoesNotEnterThem)
{
    SearchOptions options;
    options.ExcludeFolders = "src;docs";
    options.ExcludeFiles = "*.log";
    EXPECT_EQ(found(options, false), (std::vector<std::string>{"a.c", "app.min.js", "spaced.txt", "x.secret"}));
    EXPECT_EQ(run.excluded(), (Exclusions{0, 2, 0, 0, 0, 1})); // .gitignore, not .git/
}

TEST_P(SearchOptionsRunTest, NoOptionsSearchesEverything)
{
    EXPECT_EQ(found(SearchOptions()).size(), 17u);
    EXPECT_EQ(run.excluded(), Exclusions());
}

struct LimitCase {
    const char* name;
    const char* text;
};

class FileLimitsRunTest : public ::testing::TestWithParam<std::tuple<unsigned, LimitCase>> {};

// The window's buffer is smaller than the zero byte probe, a thread's is not: both are tried, and
// an empty text, which reads nothing else.
TEST_P(FileLimitsRunTest, LimitsHoldAtTheirEdges)
{
    const auto [threads, limitCase] = GetParam();
    WalkTree tree;
    std::string atLimit(1024, 'x');
    // replace() changes atLimit itself, so the next file also begins with needle and is 1025 bytes
    // long, one over the limit of 1K.
    tree.makeFile("at-limit.txt", atLimit.replace(0, 6, "needle"));
    tree.makeFile("over-limit.txt", atLimit + "x");
    std::string lastProbed(64 * 1024, 'x');
    lastProbed.replace(0, 6, "needle");
    lastProbed.back() = '\0';
    tree.makeFile("big/zero-at-64K.bin", lastProbed);
    // A copy with the zero moved on by one: the byte at offset 65535 becomes x and a zero follows
    // at 65536, just past the probe.
    tree.makeFile("big/zero-after-64K.bin", std::string(lastProbed).replace(lastProbed.size() - 1, 1, "x") + '\0');
    tree.makeFile("big/zero-first.bin", std::string(1, '\0') + "needle");

    SearchRequest request;
    request.text = limitCase.text;
    request.startDirectory = tree.root();
    request.masks = {"*.*"};
    request.threads = threads;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run(buffers);
    RecordingSink sink;

    request.options.LargestFile = "1K";
    run.run(request, sink);
    EXPECT_EQ(sink.sortedFound(),
        (std::vector<std::string>{tree.path("at-limit.txt"), tree.path("big/zero-first.bin")}));
    // Too big are the file of 1025 bytes and the two of 64 KiB or more. The binary check is still
    // off, so zero-first.bin with its 7 bytes is found.
    EXPECT_EQ(run.excluded(), (Exclusions{0, 0, 3, 0, 0}));
    EXPECT_EQ(run.countsSoFar().files, 2u); // only the files searched

    sink.found.clear();
    request.options.LargestFile.clear();
    request.options.SkipBinary = true;
    run.run(request, sink);
    EXPECT_EQ(sink.sortedFound(), (std::vector<std::string>{tree.path("at-limit.txt"), tree.path("big/zero-after-64K.bin"), tree.path("over-limit.txt")}));
    EXPECT_EQ(run.excluded(), (Exclusions{0, 0, 0, 2, 0}));
    EXPECT_EQ(run.countsSoFar().files, 3u);
    EXPECT_TRUE(sink.problems.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Threads, SearchOptionsRunTest, ::testing::Values(1u, 16u),
    [](const ::testing::TestParamInfo<unsigned>& info) { return std::to_string(info.param) + "Threads"; });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, FileLimitsRunTest,
    ::testing::Combine(::testing::Values(1u, 16u),
        ::testing::Values(LimitCase{"Text", "needle"}, LimitCase{"EmptyText", ""})),
    [](const ::testing::TestParamInfo<std::tuple<unsigned, LimitCase>>& info) {
        return std::to_string(std::get<0>(info.param)) + "Threads" + std::get<1>(info.param).name;
    });
// clang-format on

} // namespace
