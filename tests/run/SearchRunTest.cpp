/*
 * Runs searches over a tree of five files and checks the counts, the paths found, the problems
 * told and how a run ends when it is cancelled. A table of requests covers masks, search types and
 * letter case; later tests remove a file or answer "no" while a run is going on. The run reports
 * to a RecordingSink, and one SearchRun serves several runs in turn, so its counters and cancelled
 * state must start again with each.
 */
#include "run/SearchRun.h"

#include "run/RecordingSink.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

void PrintTo(const SearchCounts& counts, std::ostream* out)
{
    *out << counts.dirs << '/' << counts.files << '/' << counts.found;
}

namespace {

// A tree of four directories: the root, d1, d1/sub and d2.
class SearchRunTest : public ::testing::Test {
protected:
    SearchRunTest()
    {
        tree.makeFile("a.c", "int needle;\n");
        tree.makeFile("b.txt", "needle in a text file\n");
        tree.makeFile("d1/x.cpp", "// needles here\n");
        tree.makeFile("d1/sub/y.h", "#define NEEDLE 1\n");
        tree.makeFile("d2/z.h", "nothing\n");
    }

    SearchRequest request(std::string text, std::vector<std::string> masks = {"*.*"}) const
    {
        SearchRequest r;
        r.text = std::move(text);
        r.startDirectory = tree.root();
        r.masks = std::move(masks);
        return r;
    }
    // Keeps the order given. The result is compared with sortedFound(), so the names must be
    // listed sorted, d1/sub/y.h before d1/x.cpp.
    std::vector<std::string> paths(std::initializer_list<const char*> relative) const
    {
        std::vector<std::string> all;
        for (const char* name : relative)
            all.push_back(tree.path(name));
        return all;
    }

    WalkTree tree;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run{buffers};
    RecordingSink sink;
};

struct RunCase {
    const char* name;
    std::string text;
    std::vector<std::string> masks;
    SearchType type;
    LetterCase letterCase;
    bool searchSubdirs;
    SearchCounts counts;
    std::vector<const char*> found;
};

void PrintTo(const RunCase& runCase, std::ostream* out)
{
    *out << runCase.name;
}

// The base is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test.
class SearchRunTableTest : public SearchRunTest, public ::testing::WithParamInterface<RunCase> {
};

TEST_P(SearchRunTableTest, CountsAndFindsAsTheRequestSays)
{
    const RunCase& c = GetParam();
    SearchRequest r = request(c.text, c.masks);
    r.type = c.type;
    r.letterCase = c.letterCase;
    r.searchSubdirs = c.searchSubdirs;
    const SearchCounts counts = run.run(r, sink);
    EXPECT_EQ(counts, c.counts);
    std::vector<std::string> expected;
    for (const char* name : c.found)
        expected.push_back(tree.path(name));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sink.sortedFound(), expected);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.back(), counts) << "the last report gives the final counters";
    EXPECT_FALSE(run.wasCancelled());
}

using enum SearchType;
constexpr LetterCase Matched = LetterCase::AsStored;
constexpr LetterCase Ignored = LetterCase::Folded;
// Directories and files are counted anew for each mask: three masks over four directories give 12,
// and the files matched are a.c, x.cpp, y.h and z.h, 4 in all, of which z.h lacks the needle. In
// the start directory alone it is 3 directories and a.c.
const std::vector<std::string> SourceMasks{"*.c", "*.cpp", "*.h"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SearchRunTableTest, ::testing::Values(
    RunCase{"AnyOccurrenceIgnoringCase", "needle", {"*.*"}, AnyOccurrence, Ignored, true, {4, 5, 4},
        {"a.c", "b.txt", "d1/x.cpp", "d1/sub/y.h"}},
    RunCase{"EveryMaskWalksTheTreeOnce", "needle", SourceMasks, AnyOccurrence, Ignored, true, {12, 4, 3},
        {"a.c", "d1/x.cpp", "d1/sub/y.h"}},
    RunCase{"StartDirectoryOnly", "needle", SourceMasks, AnyOccurrence, Ignored, false, {3, 1, 1}, {"a.c"}},
    RunCase{"MatchCase", "NEEDLE", {"*.*"}, AnyOccurrence, Matched, true, {4, 5, 1}, {"d1/sub/y.h"}},
    RunCase{"WholeWord", "needle", {"*.*"}, WholeWord, Ignored, true, {4, 5, 3},
        {"a.c", "b.txt", "d1/sub/y.h"}},
    RunCase{"StartsWith", "needle", {"*.*"}, StartsWith, Ignored, true, {4, 5, 4},
        {"a.c", "b.txt", "d1/x.cpp", "d1/sub/y.h"}},
    RunCase{"EmptyTextFindsEveryFile", "", {"*.h"}, AnyOccurrence, Matched, true, {4, 2, 2},
        {"d1/sub/y.h", "d2/z.h"}},
    RunCase{"NoMask", "needle", {}, AnyOccurrence, Ignored, true, {0, 0, 0}, {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SearchRunTest, StartDirectoryIsMadeAbsoluteAndNormalOnce)
{
    const auto current = std::filesystem::current_path();
    // From d1, sub/.. leads back to d1 and the next .. to the root; the doubled slash at the end
    // must go too.
    std::filesystem::current_path(tree.path("d1"));
    SearchRequest r = request("needle");
    r.startDirectory = "sub/../..//";
    run.run(r, sink);
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before other tests run.
    std::filesystem::current_path(current);
    EXPECT_EQ(run.startDirectory(), tree.root());
    EXPECT_EQ(sink.sortedFound(), paths({"a.c", "b.txt", "d1/sub/y.h", "d1/x.cpp"}));
}

TEST_F(SearchRunTest, UnreadableStartDirectoryThrowsBeforeAnyReport)
{
    SearchRequest r = request("needle");
    r.startDirectory = tree.path("absent");
    EXPECT_THROW(run.run(r, sink), std::system_error);
    EXPECT_TRUE(sink.found.empty());
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_EQ(sink.questions, 0);
}

// A file that goes between the listing and the scan is a problem with its path; the run goes on.
TEST_F(SearchRunTest, FileThatCannotBeOpenedIsAProblemAndTheRunGoesOn)
{
    run.beforeScan = [this](const std::string& path) {
        if (path == tree.path("a.c"))
            std::filesystem::remove(path);
    };
    const SearchCounts counts = run.run(request("needle"), sink);
    ASSERT_EQ(sink.problems.size(), 1u);
    EXPECT_EQ(sink.problems[0].kind, ScanProblem::Open);
    EXPECT_EQ(sink.problems[0].path, tree.path("a.c"));
    EXPECT_EQ(sink.problems[0].text(), "Unable to open file : " + tree.path("a.c"));
    // a.c still counts among the 5 files although it could not be opened; only the number found
    // drops, from 4 to 3.
    EXPECT_EQ(counts, (SearchCounts{4, 5, 3}));
}

TEST(SearchProblemText, NamesTheKind)
{
    EXPECT_EQ((SearchProblem{ScanProblem::Close, "/x/y"}.text()), "Unable to close file : /x/y");
}

// A tree where the run asks between directories, between files and between the chunks of a
// file, walked for two masks. Whatever question is answered "no", the run stops there: nothing
// more is reported, counted or asked, and the second walk does not start.
TEST_F(SearchRunTest, CancelAtEveryQuestionStopsTheRunThere)
{
    // Several chunks long and without the needle, so the scan goes through all of it and asks
    // between the chunks.
    tree.makeFile("big.txt", std::string(5 * FileScanner::ChunkSize, '.'));
    const std::vector<std::string> masks{"*.*", "*.h"};
    RecordingSink full;
    run.run(request("needle", masks), full);
    // Guards the loop below: with too few questions it would check little and still pass.
    ASSERT_GT(full.questions, 12);

    for (int stopAt = 1; stopAt <= full.questions; ++stopAt) {
        SCOPED_TRACE(testing::Message() << "cancelled at question " << stopAt);
        RecordingSink stopping;
        std::optional<SearchCounts> atCancel;
        std::size_t foundAtCancel = 0;
        // Notes the counters at the moment of the "no", from inside the run, to compare them with
        // what the run returns. atCancel stays empty if question stopAt is never reached, which
        // the ASSERT below catches.
        stopping.answer = [&](int question) {
            if (question < stopAt)
                return true;
            atCancel = run.countsSoFar();
            foundAtCancel = stopping.found.size();
            return false;
        };
        const SearchCounts counts = run.run(request("needle", masks), stopping);
        ASSERT_TRUE(atCancel.has_value());
        EXPECT_TRUE(run.wasCancelled());
        // Equality matters: a single question after the "no" would fail here.
        EXPECT_EQ(stopping.questions, stopAt);
        EXPECT_EQ(counts, *atCancel);
        EXPECT_EQ(stopping.found.size(), foundAtCancel);
        EXPECT_EQ(stopping.reports.back(), counts);
    }
}

TEST_F(SearchRunTest, NextRunStartsAfresh)
{
    RecordingSink stopping;
    stopping.answer = [](int) { return false; };
    run.run(request("needle"), stopping);
    ASSERT_TRUE(run.wasCancelled());
    // The run cancelled at its first question leaves nothing behind in the counters. The 4 found
    // include NEEDLE in y.h, so a request ignores case unless told otherwise.
    EXPECT_EQ(run.run(request("needle"), sink), (SearchCounts{4, 5, 4}));
    EXPECT_FALSE(run.wasCancelled());
}

} // namespace
