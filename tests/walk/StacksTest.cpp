/*
 * Checks the two stacks behind the directory walk: a single level whose names leave in the order
 * they came, and a pile of such levels that hands out the next name together with the number of
 * used-up levels it dropped to reach it.
 */
#include "walk/TBigStack.h"
#include "walk/TShortStack.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TShortStack queueOf(const std::vector<std::string>& names)
{
    TShortStack queue;
    for (const std::string& name : names)
        queue.Push(name);
    return queue;
}

TEST(WalkStacks, ShortStackIsFirstInFirstOutWithoutDotEntries)
{
    TShortStack queue = queueOf({".", "first", "..", "second"});
    EXPECT_EQ(queue.Pop(), "first");
    EXPECT_EQ(queue.Pop(), "second");
    EXPECT_TRUE(queue.Empty());
}

TEST(WalkStacks, PopNameCountsTheFinishedLevelsItDiscards)
{
    TBigStack stack;
    stack.Push(queueOf({"a", "b"}));
    stack.Push(queueOf({"a1"}));
    stack.Push(queueOf({"a1x"}));

    std::vector<std::pair<std::string, int>> popped;
    for (;;) {
        TBigStack::PoppedName next = stack.PopName();
        popped.emplace_back(next.Name, next.LevelCount);
        if (next.LevelCount < 0)
            break;
    }
    // Taking a1x empties its level, so fetching a1 drops one level, and fetching a drops a1's. b
    // shares a's level, hence 0, and -1 with an empty name means nothing is left.
    const std::vector<std::pair<std::string, int>> expected{
        {"a1x", 0}, {"a1", 1}, {"a", 1}, {"b", 0}, {"", -1}};
    EXPECT_EQ(popped, expected);
    EXPECT_TRUE(stack.Empty());
}

} // namespace
