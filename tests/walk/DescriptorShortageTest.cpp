// Both walks when the process has no descriptor to spare: a directory that cannot be opened is
// told to the owner, never silently left out.
#include "walk/ParallelWalk.h"
#include "walk/TFileIterator.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Holds every descriptor the process may open but `spare`, under a soft limit lowered for the
// while, so that the next open past them fails with EMFILE.
class DescriptorHog {
public:
    explicit DescriptorHog(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            held.push_back(descriptor);
        for (; spare > 0 && !held.empty(); --spare) {
            ::close(held.back());
            held.pop_back();
        }
    }
    ~DescriptorHog()
    {
        for (const int descriptor : held)
            ::close(descriptor);
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    DescriptorHog(const DescriptorHog&) = delete;
    DescriptorHog& operator=(const DescriptorHog&) = delete;

private:
    rlimit saved{};
    std::vector<int> held;
};

class Recorder : public ParallelWalk::Visitor {
public:
    Recorder(std::mutex& lock, std::vector<std::string>& events)
        : lock(lock)
        , events(events) {}

    void processDir(const DirStr& dir) override { note("D " + dir); }
    void foundFile(const std::string& path, const TSearchRec&) override { note("F " + path); }
    void dirNotOpened(const DirStr& dir, int) override { note("N " + dir); }

private:
    void note(std::string event)
    {
        const std::scoped_lock guard(lock);
        events.push_back(std::move(event));
    }

    std::mutex& lock;
    std::vector<std::string>& events;
};

enum class Walk {
    OneThread,
    Threads
};

struct ShortageCase {
    const char* name;
    Walk walk;
    int spare; // what the start directory takes
};

void PrintTo(const ShortageCase& shortage, std::ostream* out)
{
    *out << shortage.name;
}

class DescriptorShortageTest : public ::testing::TestWithParam<ShortageCase> {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // Their checks open descriptors of their own, and report false errors without them.
        GTEST_SKIP() << "the sanitizers need descriptors that this test takes away";
#endif
    }

    std::vector<std::string> walk()
    {
        std::vector<std::string> events;
        const DescriptorHog hog(GetParam().spare);
        if (GetParam().walk == Walk::OneThread) {
            TFileIterator walker;
            recordEvents(walker, events);
            walker.dirNotOpened = [&events](const std::string& DirName, int) { events.push_back("N " + DirName); };
            walker.Run("*.txt", tree.root());
        } else {
            std::mutex lock;
            std::vector<Recorder> recorders(2, Recorder(lock, events));
            ParallelWalk parallel;
            parallel.Run("*.txt", tree.root(), true, {&recorders[0], &recorders[1]});
        }
        std::sort(events.begin(), events.end());
        return events;
    }

    WalkTree tree;
};

// The threads wait for a descriptor first; none comes back, so they give up and tell.
TEST_P(DescriptorShortageTest, DirectoryThatCannotBeOpenedIsTold)
{
    tree.makeFile("top.txt");
    tree.makeFile("one/a.txt");
    tree.makeFile("two/b.txt");
    const std::string root = tree.path("");
    EXPECT_EQ(walk(), (std::vector<std::string>{"D " + root, "D " + root + "one/", "D " + root + "two/", "F " + root + "top.txt", "N " + root + "one/", "N " + root + "two/"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Walks, DescriptorShortageTest, ::testing::Values(
    ShortageCase{"OneThread", Walk::OneThread, 1},
    ShortageCase{"Threads", Walk::Threads, 2}),
    [](const ::testing::TestParamInfo<ShortageCase>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
