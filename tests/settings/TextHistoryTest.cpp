/*
 * Covers the search history in the settings file and two helpers that bring stored numbers into
 * range. saveHistory fills a batch, IniFile writes it in one go, and loadHistory reads the
 * numbered keys back. The tests check the exact keys written and where loading stops.
 */
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "settings/ListIndex.h"
#include "settings/TextHistory.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class TextHistory : public ::testing::Test {
protected:
    void store(const std::string& text) const
    {
        std::ofstream(ini.fileName(), std::ios::binary) << text;
    }

    std::string stored() const
    {
        std::ifstream file(ini.fileName(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    TemporaryDirectory scratch{"history"};
    IniFile ini{(scratch.path() / "rummagew.INI").string()};
};

// Two digits are the least width, not a limit: 100 gives "Text100" uncut.
TEST(HistoryKey, PadsToTwoDigits)
{
    EXPECT_EQ(historyKey(0), "Text00");
    EXPECT_EQ(historyKey(9), "Text09");
    EXPECT_EQ(historyKey(10), "Text10");
    EXPECT_EQ(historyKey(99), "Text99");
    EXPECT_EQ(historyKey(100), "Text100");
}

TEST_F(TextHistory, ThreeTextsWithSizeTenFillTheRestWithEmptyKeys)
{
    IniBatch batch;
    // Size 10 covers Text00 to Text10, eleven keys. The eight without a text are written empty,
    // which also clears older entries.
    saveHistory(batch, {"newest", "middle", "oldest"}, 10);
    ini.write(batch);
    EXPECT_EQ(stored(), "[History]\nText00=newest\nText01=middle\nText02=oldest\nText03=\n"
                        "Text04=\nText05=\nText06=\nText07=\nText08=\nText09=\nText10=\n");
    EXPECT_EQ(loadHistory(ini.read(), 10), (std::vector<std::string>{"newest", "middle", "oldest"}));
}

TEST_F(TextHistory, EmptyKeyEndsTheHistory)
{
    // Text02 has a value, but the empty Text01 before it ends the reading.
    store("[History]\nText00=first\nText01=\nText02=third\n");
    EXPECT_EQ(loadHistory(ini.read(), 10), std::vector<std::string>{"first"});
}

TEST_F(TextHistory, LoadsKeysUpToTheSizeIncluded)
{
    store("[History]\nText00=a\nText01=b\nText02=c\nText03=d\nText04=e\n");
    // The size itself is the last index read, so 2 gives the three entries 0, 1 and 2.
    EXPECT_EQ(loadHistory(ini.read(), 2), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextHistory, EntriesAreCutTo255Characters)
{
    // The file holds 300 characters and the cut is made on loading.
    store("[History]\nText00=" + std::string(300, 'x') + "\n");
    EXPECT_EQ(loadHistory(ini.read(), 10), std::vector<std::string>{std::string(255, 'x')});
}

TEST_F(TextHistory, SmallerSizeLeavesTheKeysAboveIt)
{
    std::string before = "[History]\n";
    for (int index = 0; index <= 10; ++index)
        before += historyKey(index) + "=old" + std::to_string(index) + "\n";
    store(before);

    IniBatch batch;
    // Size 5 writes Text00 to Text05 and does not touch Text06 to Text10. Their old values stay in
    // the file, but loading with size 10 stops at the empty Text02 and does not reach them.
    saveHistory(batch, {"x", "y"}, 5);
    ini.write(batch);
    EXPECT_EQ(stored(), "[History]\nText00=x\nText01=y\nText02=\nText03=\nText04=\nText05=\n"
                        "Text06=old6\nText07=old7\nText08=old8\nText09=old9\nText10=old10\n");
    EXPECT_EQ(loadHistory(ini.read(), 10), (std::vector<std::string>{"x", "y"}));
}

TEST(HistorySize, HeldToTheRangeOfTheOptionsDialog)
{
    // Values below 2 become 2 and values above 99 become 99. The extremes of the 32-bit type are
    // included because the file can hold such a number.
    const std::vector<std::pair<std::int32_t, int>> cases = {
        {INT32_MIN, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {10, 10}, {99, 99}, {100, 99},
        {INT32_MAX, 99}};
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(historySizeFrom(stored), expected) << stored;
}

// Valid indexes run from 0 to entryCount - 1: with 10 entries, 9 is kept and 10 becomes 0. An
// empty list gives 0 as well, although it has no entry there.
TEST(RestoreListIndex, OutsideTheListSelectsTheFirstEntry)
{
    struct Case {
        std::int32_t stored;
        int entryCount;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 0}, {3, 10, 3}, {9, 10, 9}, {10, 10, 0}, {-1, 10, 0}, {INT32_MIN, 10, 0},
        {INT32_MAX, 10, 0}, {0, 0, 0}, {0, 1, 0}};
    for (const auto& [stored, entryCount, expected] : cases)
        EXPECT_EQ(restoreListIndex(stored, entryCount), expected) << stored << " of " << entryCount;
}

} // namespace
