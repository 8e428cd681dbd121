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
