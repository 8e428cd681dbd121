/*
 * Checks where the settings file is placed. The first choice is beside the program, with the
 * extension replaced by .INI; if that directory cannot be written, a rummagew directory under the
 * configuration home takes over. The path rows are plain text, while the fallback tests use a
 * scratch directory to see what gets created.
 */
#include "settings/SettingsFileName.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct NameCase {
    const char* name;
    const char* programPath;
    const char* settingsFile;
};

class SettingsFileBesideProgram : public ::testing::TestWithParam<NameCase> {};

// Dots in directory names do not count, and a leading dot is part of the name: "/a.b/prog" gives
// "/a.b/prog.INI" and "/a/.prog" gives "/a/.prog.INI". Of several extensions the last one is
// replaced.
TEST_P(SettingsFileBesideProgram, ReplacesTheExtensionOfTheNamePart)
{
    EXPECT_EQ(settingsFileBesideProgram(GetParam().programPath), GetParam().settingsFile);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, SettingsFileBesideProgram, ::testing::Values(
    NameCase{"NoExtension", "/opt/x/rummagew", "/opt/x/rummagew.INI"},
    NameCase{"Extension", "/opt/x/RUMMAGEW.EXE", "/opt/x/RUMMAGEW.INI"},
    NameCase{"DotInDirectoryOnly", "/a.b/prog", "/a.b/prog.INI"},
    NameCase{"DotsInDirectoryAndName", "/a.b/prog.exe", "/a.b/prog.INI"},
    NameCase{"LastDotCounts", "/a/prog.tar.gz", "/a/prog.tar.INI"},
    NameCase{"TrailingDot", "/a/prog.", "/a/prog.INI"},
    NameCase{"HiddenName", "/a/.prog", "/a/.prog.INI"},
    NameCase{"InRoot", "/rummagew", "/rummagew.INI"},
    NameCase{"NoDirectory", "rummagew.bin", "rummagew.INI"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class SettingsFileFor : public ::testing::Test {
protected:
    // A directory that does not exist is not writable, also for root.
    std::string unwritableProgram() const { return (directory / "missing" / "rummagew").string(); }

    TemporaryDirectory scratch{"settings-name"};
    std::filesystem::path directory = scratch.path();
    // home and configHome are just paths that nothing has created yet, so one that exists later
    // was made by the call under test.
    std::string home = (directory / "home").string();
    std::string configHome = (directory / "config").string();
};

TEST_F(SettingsFileFor, UsesTheProgramsDirectoryWhenWritable)
{
    const auto program = (directory / "rummagew").string();
    EXPECT_EQ(settingsFileFor(program, configHome.c_str(), home.c_str()), program + ".INI");
    // The fallback directory must not be created when it is not needed.
    EXPECT_FALSE(std::filesystem::exists(configHome));
}

TEST_F(SettingsFileFor, FallsBackToTheConfigHomeAndCreatesItsDirectory)
{
    const auto file = settingsFileFor(unwritableProgram(), configHome.c_str(), home.c_str());
    EXPECT_EQ(file, configHome + "/rummagew/rummagew.INI");
    const auto status = std::filesystem::status(configHome + "/rummagew");
    EXPECT_TRUE(std::filesystem::is_directory(status));
    // Access for the owner alone, 0700.
    EXPECT_EQ(status.permissions(), std::filesystem::perms::owner_all);
}

TEST_F(SettingsFileFor, ConfigHomeDefaultsToDotConfigInHome)
{
    const auto expected = home + "/.config/rummagew/rummagew.INI";
    // Null, empty and relative values count as unset. The cast gives the list one element type,
    // which could not be deduced from nullptr and string literals together.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        EXPECT_EQ(settingsFileFor(unwritableProgram(), unusable, home.c_str()), expected)
            << (unusable ? unusable : "(unset)");
    }
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.config/rummagew"));
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

// With no place left to fall back to, the name beside the program is returned although its
// directory cannot be written.
TEST_F(SettingsFileFor, WithoutHomeStaysBesideTheProgram)
{
    EXPECT_EQ(settingsFileFor(unwritableProgram(), nullptr, nullptr), unwritableProgram() + ".INI");
}

} // namespace
