#include "run/ThreadCount.h"

#include <gtest/gtest.h>

#include <utility>

// The window's SearchThreads and the command line's -j give the same threads: 0 one per core,
// and no more than -j accepts however large the setting.
TEST(ThreadCountTest, SettingGivesThreadsUpToTheCap)
{
    for (const auto& [setting, threads] : {std::pair{0u, availableCores()}, std::pair{1u, 1u},
             std::pair{64u, 64u}, std::pair{MostThreads, MostThreads}, std::pair{4000u, MostThreads}}) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(threadsFor(setting), threads);
    }
}

// Every thread asked for walks or scans, and a walk thread scans only where it is one of them.
TEST(ThreadCountTest, PlanSplitsTheThreadsOnce)
{
    struct Split {
        unsigned threads, scanning, walking, walkersScanning;
    };
    for (const Split& split : {Split{2, 2, 1, 0}, Split{4, 4, 1, 0}, Split{5, 4, 1, 1}, Split{9, 8, 1, 1},
             Split{10, 8, 2, 2}, Split{16, 13, 3, 3}}) {
        SCOPED_TRACE(split.threads);
        const ThreadPlan plan = planThreads(split.threads);
        EXPECT_EQ(plan.scanning, split.scanning);
        EXPECT_EQ(plan.walking, split.walking);
        EXPECT_EQ(plan.walkersScanning, split.walkersScanning);
    }
}
