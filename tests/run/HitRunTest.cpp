/*
 * Checks that a hit run hands its lines to the sink file by file, in the list's order, however
 * many threads find them. The sink writes each line and each finished file into one text, so whole
 * runs compare as strings. One thread gives the expected text, which 2, 5 and 16 threads must
 * repeat. A second test lets the sink stop the run early.
 */
#include "run/HitRun.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Records what the run hands on, and checks its order as it comes.
class RecordingHitSink : public HitSink {
public:
    void hits(std::size_t file, const HitBlock& block) override
    {
        // nextFile moves only in fileDone, so a part of file 3 that comes before file 2 is done
        // fails here.
        EXPECT_EQ(file, nextFile);
        // Kept out of record, so that runs which cut a file into different parts still compare
        // equal.
        ++parts;
        for (const HitBlock::Line& line : block.allLines())
            record += std::to_string(file) + ":" + std::to_string(line.number) + ":" + std::string(block.text(line)) + "\n";
    }
    void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) override
    {
        EXPECT_EQ(file, nextFile);
        ++nextFile;
        record += "done " + std::to_string(file) + " " + std::to_string(hits)
            + (result == HitFinder::Result::NotOpened ? " unread" : "") + "\n";
    }
    bool keepGoing() override { return parts < stopAfterParts; }

    std::string record;
    std::size_t nextFile = 0;
    std::size_t parts = 0;
    std::size_t stopAfterParts = SIZE_MAX;
};

// Files of unlike sizes, the biggest several parts long, and one that is gone.
class HitRunTest : public ::testing::TestWithParam<unsigned> {
protected:
    HitRunTest()
    {
        for (int file = 0; file < 24; ++file) {
            const std::string path = (directory.path() / ('f' + std::to_string(file))).string();
            std::ofstream out(path, std::ios::binary);
            const int lines = file % 5 == 0 ? 60000 : file * 3;
            for (int line = 0; line < lines; ++line)
                out << (line % 2 == 0 ? "key " : "none ") << line << "\n";
            paths.push_back(path);
        }
        // The missing file takes index 7, so f7 becomes file 8 and the list has 25 entries.
        paths.insert(paths.begin() + 7, (directory.path() / "gone").string());
        request.text = "key";
        request.type = SearchType::WholeWord;
    }

    std::string runOn(unsigned threads, RecordingHitSink& sink)
    {
        request.threads = threads;
        HitRun run;
        total = run.run(
            request, paths.size(), [this](std::size_t file) { return std::string_view(paths[file]); }, sink);
        return sink.record;
    }

    TemporaryDirectory directory{"hitrun"};
    std::vector<std::string> paths;
    SearchRequest request;
    std::uint64_t total = 0;
};

TEST_P(HitRunTest, HandsOnInTheListsOrderInParts)
{
    RecordingHitSink one;
    const std::string expected = runOn(1, one);
    // Saved here because the next runOn overwrites total.
    const std::uint64_t expectedTotal = total;
    RecordingHitSink many;
    EXPECT_EQ(runOn(GetParam(), many), expected);
    EXPECT_EQ(total, expectedTotal);
    EXPECT_NE(expected.find("done 7 0 unread\n"), std::string::npos);
    EXPECT_NE(expected.find("0:59999:key 59998\n"), std::string::npos);
    // The big files came in several parts each.
    EXPECT_GT(many.parts, paths.size() + 5);
}

TEST_P(HitRunTest, StopsWhenTheSinkSaysSo)
{
    RecordingHitSink sink;
    sink.stopAfterParts = 3;
    runOn(GetParam(), sink);
    // After the third part keepGoing answers false, and not one more part may arrive, whatever the
    // number of threads.
    EXPECT_EQ(sink.parts, 3u);
    EXPECT_LT(sink.nextFile, paths.size());
}

INSTANTIATE_TEST_SUITE_P(Threads, HitRunTest, ::testing::Values(2u, 5u, 16u));

} // namespace
