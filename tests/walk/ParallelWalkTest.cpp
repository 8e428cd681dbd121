#include "walk/ParallelWalk.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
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
        : lock(lock), events(events), mostOpen(mostOpen) {}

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
