#include "walk/ParallelWalk.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::size_t openDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Records the events of all threads in the form of WalkTree::expectedEvents, and the most
// descriptors the process held while a directory was reported.
class Recorder : public ParallelWalk::Visitor {
public:
    Recorder(std::mutex& lock, std::vector<std::string>& events, std::size_t& mostOpen)
        : lock(lock)
        , events(events)
        , mostOpen(mostOpen) {}

    void processDir(const DirStr& dir) override
    {
        const std::size_t open = openDescriptors();
        const std::scoped_lock guard(lock);
        mostOpen = std::max(mostOpen, open);
        events.push_back("D " + dir);
    }
    void foundFile(const std::string& path, const TSearchRec&) override
    {
        const std::scoped_lock guard(lock);
        events.push_back("F " + path);
    }

private:
    std::mutex& lock;
    std::vector<std::string>& events;
    std::size_t& mostOpen;
};

} // namespace

// A chain 300 levels deep with a waiting sibling at every level: a walk that kept every waiting
// sibling's parent open would hold 300 descriptors.
TEST(ParallelWalkTest, DeepTreeWithWaitingSiblingsStaysWithinTheDescriptorBudget)
{
    WalkTree tree;
    std::string level = "chain";
    for (int depth = 0; depth < 300; ++depth) {
        tree.makeFile(level + "/side/s.txt", "x");
        level += "/c";
    }
    tree.makeFile(level + "/bottom.txt", "x");
    std::vector<std::string> expected = tree.expectedEvents("", "*.txt");
    std::sort(expected.begin(), expected.end());

    for (const std::size_t threads : {1u, 3u})
        for (const int budget : {0, 16, DescriptorBudget::ThreadsLimit}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, budget " << budget);
            std::mutex lock;
            std::vector<std::string> events;
            std::size_t mostOpen = 0;
            std::vector<Recorder> recorders(threads, Recorder(lock, events, mostOpen));
            std::vector<ParallelWalk::Visitor*> visitors;
            for (Recorder& recorder : recorders)
                visitors.push_back(&recorder);
            const std::size_t before = openDescriptors();
            ParallelWalk walk;
            walk.setDescriptorBudget(budget);
            walk.Run("*.txt", tree.root(), true, visitors);
            std::sort(events.begin(), events.end());
            EXPECT_EQ(events, expected);
            if (budget != DescriptorBudget::ThreadsLimit) {
                // The budget, the start, and per thread the directory it lists and one it opens.
                EXPECT_LE(mostOpen, before + static_cast<std::size_t>(budget) + 1 + 2 * recorders.size() + 2);
            }
            EXPECT_EQ(openDescriptors(), before);
        }
}

namespace {

enum class Throws {
    StartingThread,
    InDirectory,
    OnFile
};

// Throws where it is told, on whichever thread meets that place first.
class Failing : public ParallelWalk::Visitor {
public:
    explicit Failing(Throws where)
        : where(where) {}

    void threadStarts() override { failIf(where == Throws::StartingThread); }
    void processDir(const DirStr& dir) override { failIf(where == Throws::InDirectory && dir.ends_with("/d3/")); }
    void foundFile(const std::string& path, const TSearchRec&) override
    {
        failIf(where == Throws::OnFile && path.ends_with("/f7.txt"));
    }

private:
    static void failIf(bool now)
    {
        if (now)
            throw std::runtime_error("visitor failed");
    }

    Throws where;
};

std::string placeName(Throws where)
{
    switch (where) {
    case Throws::StartingThread:
        return "StartingThread";
    case Throws::InDirectory:
        return "InDirectory";
    case Throws::OnFile:
        break;
    }
    return "OnFile";
}

class ParallelWalkFailureTest : public ::testing::TestWithParam<std::tuple<Throws, std::size_t>> {};

} // namespace

// A visitor that throws on any thread ends the whole walk with its exception: the other threads
// neither wait for ever for the one that died nor end the program, and nothing stays open.
TEST_P(ParallelWalkFailureTest, VisitorThatThrowsEndsTheWalkWithItsError)
{
    const auto [where, threads] = GetParam();
    WalkTree tree;
    for (int dir = 0; dir < 12; ++dir) {
        for (int file = 0; file < 10; ++file)
            tree.makeFile('d' + std::to_string(dir) + "/sub/f" + std::to_string(file) + ".txt", "x");
    }
    std::vector<Failing> failing(threads, Failing(where));
    std::vector<ParallelWalk::Visitor*> visitors;
    for (Failing& visitor : failing)
        visitors.push_back(&visitor);
    const std::size_t before = openDescriptors();
    ParallelWalk walk;
    EXPECT_THROW(walk.Run("*.txt", tree.root(), true, visitors), std::runtime_error);
    EXPECT_EQ(openDescriptors(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, ParallelWalkFailureTest,
    ::testing::Combine(::testing::Values(Throws::StartingThread, Throws::InDirectory, Throws::OnFile),
        ::testing::Values(1u, 2u, 8u)),
    [](const auto& info) { return placeName(std::get<0>(info.param)) + "On" + std::to_string(std::get<1>(info.param)); });
// clang-format on
