#include "run/HitRun.h"
#include "run/RecordingSink.h"
#include "run/SearchRun.h"
#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Throws from within a scan, on the thread that found the file.
class FailingHook : public FoundFileHook {
public:
    void found(const std::string&, int, const std::function<bool()>&) override
    {
        throw std::runtime_error("hook failed");
    }
};

enum class Throws {
    BeforeScan,
    WhileFound
};

class SearchRunFailureTest : public ::testing::TestWithParam<std::tuple<Throws, unsigned>> {
protected:
    SearchRunFailureTest()
    {
        for (int dir = 0; dir < 20; ++dir) {
            for (int file = 0; file < 40; ++file)
                tree.makeFile('d' + std::to_string(dir) + "/f" + std::to_string(file) + ".txt", "a cat");
        }
    }

    SearchRequest request(unsigned threads) const
    {
        SearchRequest r;
        r.text = "cat";
        r.startDirectory = tree.root();
        r.masks = {"*.*"};
        r.threads = threads;
        return r;
    }

    WalkTree tree;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run{buffers};
    std::vector<std::unique_ptr<FailingHook>> hooks;
};

// Every scanning thread throws at once (the walk threads too, when they scan while the queue is
// full): the run ends with the first error instead of waiting for ever or ending the program,
// and the next run searches as if none had failed.
TEST_P(SearchRunFailureTest, ScanThatThrowsEndsTheRunWithItsError)
{
    const auto [where, threads] = GetParam();
    if (where == Throws::BeforeScan) {
        run.beforeScan = [](const std::string& path) {
            if (!path.ends_with("/d0/f0.txt"))
                throw std::runtime_error("scan failed");
        };
    } else {
        run.foundHooks = [this] { return hooks.emplace_back(std::make_unique<FailingHook>()).get(); };
    }
    RecordingSink sink;
    EXPECT_THROW(run.run(request(threads), sink), std::runtime_error);
    EXPECT_FALSE(sink.offThread);

    run.beforeScan = nullptr;
    run.foundHooks = nullptr;
    RecordingSink again;
    EXPECT_EQ(run.run(request(threads), again).found, 800u);
    EXPECT_FALSE(run.wasCancelled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Threads, SearchRunFailureTest,
    ::testing::Combine(::testing::Values(Throws::BeforeScan, Throws::WhileFound), ::testing::Values(1u, 2u, 5u, 16u)),
    [](const auto& info) {
        return (std::get<0>(info.param) == Throws::BeforeScan ? std::string("BeforeScan") : std::string("WhileFound"))
            + "On" + std::to_string(std::get<1>(info.param));
    });
// clang-format on

// Hands the hits on until it throws at the given part.
class FailingHitSink : public HitSink {
public:
    void hits(std::size_t, const HitBlock&) override
    {
        if (++parts == failAtPart)
            throw std::runtime_error("sink failed");
    }
    void fileDone(std::size_t, std::uint64_t, HitFinder::Result) override {}
    bool keepGoing() override { return true; }

    std::size_t parts = 0;
    std::size_t failAtPart = 0;
};

class HitRunFailureTest : public ::testing::TestWithParam<unsigned> {
protected:
    HitRunFailureTest()
    {
        // Each file holds several parts, so that the workers ahead wait for room.
        const std::string lines = [] {
            std::string text;
            for (int line = 0; line < 40000; ++line)
                text += "key " + std::to_string(line) + "\n";
            return text;
        }();
        for (int file = 0; file < 12; ++file) {
            const std::string name = "f" + std::to_string(file);
            tree.makeFile(name, lines);
            paths.push_back(tree.path(name));
        }
        request.text = "key";
        request.threads = GetParam();
    }

    WalkTree tree;
    std::vector<std::string> paths;
    SearchRequest request;
};

// A worker whose list of paths throws, or a sink that throws while the workers wait for room,
// ends the run with that error once every worker has stopped.
TEST_P(HitRunFailureTest, WorkerOrSinkThatThrowsEndsTheRunWithItsError)
{
    FailingHitSink sink;
    const auto failingPath = [this](std::size_t file) {
        if (file == 5)
            throw std::runtime_error("path failed");
        return std::string_view(paths[file]);
    };
    EXPECT_THROW(HitRun().run(request, paths.size(), failingPath, sink), std::runtime_error);

    FailingHitSink failing;
    failing.failAtPart = 3;
    const auto pathAt = [this](std::size_t file) { return std::string_view(paths[file]); };
    EXPECT_THROW(HitRun().run(request, paths.size(), pathAt, failing), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Threads, HitRunFailureTest, ::testing::Values(1u, 2u, 16u));

} // namespace
