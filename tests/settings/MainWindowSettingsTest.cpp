/*
 * Checks the settings file that the main window leaves at exit. MainWindowSettings is filled in by
 * hand and written through a real IniFile, and the resulting text is compared as a whole,
 * including the order of sections and keys. A second test makes the write fail and expects the
 * earlier file unchanged.
 */
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "settings/MainWindowSettings.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class MainWindowSettingsWrite : public ::testing::Test {
protected:
    void store(const std::string& text) const { std::ofstream(fileName, std::ios::binary) << text; }

    std::string stored() const
    {
        std::ifstream file(fileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    TemporaryDirectory scratch{"settings"};
    std::string fileName = (scratch.path() / "rummagew.INI").string();
};

TEST_F(MainWindowSettingsWrite, ExitKeysInTheirOrder)
{
    MainWindowSettings settings;
    settings.FileMaskIndex = 3;
    settings.SearchText = " padded";
    // A size of 2 writes the keys Text00 to Text02, one more than the size. With two texts given,
    // the last key is stored empty.
    settings.HistorySize = 2;
    settings.History = {" padded", "older"};
    settings.StartDirectory = "/home/user";
    settings.SearchType = 1;
    IniFile ini(fileName);
    settings.write(ini);
    EXPECT_EQ(stored(),
        "[FileMask]\nIndex=3\n\n[Search]\nText=\" padded\"\nIgnoreCase=1\nSearchSubdirs=1\n\n"
        "[History]\nText00=\" padded\"\nText01=older\nText02=\n\n[Options]\nShowHints=1\n"
        "SearchType=1\n\n[StartLocation]\nDirectory=/home/user\n\n[MainWindowPosition]\nTop=10\n"
        "Left=10\n");
    // Reading takes the quotes off " padded" and stops at the empty Text02, so the two original
    // entries come back.
    EXPECT_EQ(MainWindowSettings::read(ini.read()).History, settings.History);
}

// The exit is one replacement of the file: when it cannot be written whole (here the history
// passes the file size limit), not even its first keys land.
TEST_F(MainWindowSettingsWrite, ExitThatFailsWritesNothing)
{
    store("[Search]\nText=old\n");
    MainWindowSettings settings;
    settings.FileMaskIndex = 3;
    // Eleven texts of 255 characters make 2805 bytes, well past the limit of 1024, while the
    // FileMask and Search keys ahead of them would fit.
    settings.History.assign(11, std::string(255, 'h'));
    {
        const FileSizeLimit limit(1024);
        IniFile ini(fileName);
        EXPECT_THROW(settings.write(ini), IniWriteError);
    }
    EXPECT_EQ(stored(), "[Search]\nText=old\n");
}

} // namespace
