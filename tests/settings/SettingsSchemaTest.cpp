/*
 * Pins the names, defaults and reading of the settings keys to literal texts, so that a changed
 * constant in the schema cannot silently change the file format. A table pairs typed settings with
 * their section, key and default as text, and three parameterised tests run over its rows. Small
 * visitor functions turn the different value types into that same text form. The final test ties
 * the structs that hold whole sections to the same defaults.
 */
#include "settings/DeleteToTrashSetting.h"
#include "settings/IniContents.h"
#include "settings/MainWindowSettings.h"
#include "settings/SearchOptions.h"
#include "settings/SettingsSchema.h"
#include "settings/UserOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

namespace {

using AnySetting = std::variant<IntegerSetting, FlagSetting, TextSetting, PathSetting>;

// Every key with a default, as the settings file of every earlier run has it.
struct SchemaRow {
    // Holds one of the four setting types by value, so integers, flags, texts and paths can share
    // one table.
    AnySetting setting;
    const char* section;
    const char* key;
    // In the file's own form, so a flag is "1" or "0" and a number is its decimal digits.
    const char* defaultText;
};

// The texts are written out instead of being taken from the constants; otherwise the comparison
// would check the schema against itself. A new key needs a row here to be covered.
const SchemaRow Rows[] = {
    {FileMaskSection::Index, "FileMask", "Index", "0"},
    {SearchSection::Text, "Search", "Text", ""},
    {SearchSection::IgnoreCase, "Search", "IgnoreCase", "1"},
    {SearchSection::SearchSubdirs, "Search", "SearchSubdirs", "1"},
    {OptionsSection::HistoryListSize, "Options", "HistoryListSize", "10"},
    {OptionsSection::ShowHints, "Options", "ShowHints", "1"},
    {OptionsSection::SearchType, "Options", "SearchType", "0"},
    {OptionsSection::SaveWindowPos, "Options", "SaveWindowPos", "1"},
    {OptionsSection::RemoveConfirm, "Options", "RemoveConfirm", "1"},
    {OptionsSection::FontName, "Options", "FontName", "Arial"},
    {OptionsSection::SearchThreads, "Options", "SearchThreads", "0"},
    {StartLocationSection::Directory, "StartLocation", "Directory", ""},
    {MainWindowPositionSection::Top, "MainWindowPosition", "Top", "10"},
    {MainWindowPositionSection::Left, "MainWindowPosition", "Left", "10"},
    {SearchOptionsSection::ExcludeFolders, "SearchOptions", "ExcludeFolders", ""},
    {SearchOptionsSection::ExcludeFiles, "SearchOptions", "ExcludeFiles", ""},
    {SearchOptionsSection::LargestFile, "SearchOptions", "LargestFile", ""},
    {SearchOptionsSection::SkipBinary, "SearchOptions", "SkipBinary", "0"},
    {SearchOptionsSection::FollowGitignore, "SearchOptions", "FollowGitignore", "0"},
    {SearchOptionsSection::SearchHidden, "SearchOptions", "SearchHidden", "0"},
    {SearchOptionsSection::DeleteToTrash, "SearchOptions", "DeleteToTrash", "0"},
    {PrintSection::LeftMargin, "Print", "LeftMargin", "100"},
    {PrintSection::TopMargin, "Print", "TopMargin", "100"},
    {PrintSection::RightMargin, "Print", "RightMargin", "100"},
    {PrintSection::BottomMargin, "Print", "BottomMargin", "50"},
    {PrintSection::PrintInfo, "Print", "PrintInfo", "0"},
    {PrintSection::Headings, "Print", "Headings", "1"},
    {PrintSection::Footers, "Print", "Footers", "1"},
    {HitsWindowSection::Context, "HitsWindow", "Context", "0"},
    {HitsWindowSection::Width, "HitsWindow", "Width", "720"},
    {HitsWindowSection::Height, "HitsWindow", "Height", "480"},
    {HitsWindowSection::Left, "HitsWindow", "Left", "60"},
    {HitsWindowSection::Top, "HitsWindow", "Top", "60"},
};

std::string asText(std::int32_t value) { return std::to_string(value); }
// A const char* would choose this overload and not the string_view one, because pointer to bool is
// a standard conversion. Pass a string or string_view for text.
std::string asText(bool value) { return value ? "1" : "0"; }
std::string asText(std::string_view value) { return std::string(value); }

// std::visit needs the same return type for all four alternatives, and the lambda's explicit
// reference provides it. The result refers into setting, so setting must outlive it.
const SettingKey& keyOf(const AnySetting& setting)
{
    return std::visit([](const auto& typed) -> const SettingKey& { return typed; }, setting);
}

std::string defaultText(const AnySetting& setting)
{
    return std::visit([](const auto& typed) { return asText(typed.defaultValue); }, setting);
}

// The type held in the variant selects the overload of read, so the value is parsed as its own
// kind before it becomes text again.
std::string readText(const IniContents& stored, const AnySetting& setting)
{
    return std::visit([&](const auto& typed) { return asText(stored.read(typed)); }, setting);
}

// A value other than the default, as the file holds it.
std::string otherText(const AnySetting& setting)
{
    // Integers go up by one and flags are inverted, so BottomMargin gives "51" and Headings "0".
    // The fixed texts differ from the text defaults in the table, "" and "Arial". A new type in
    // the variant fails to compile until it gets an operator here.
    struct Other {
        std::string operator()(const IntegerSetting& typed) const { return asText(typed.defaultValue + 1); }
        std::string operator()(const FlagSetting& typed) const { return asText(!typed.defaultValue); }
        std::string operator()(const TextSetting&) const { return "other"; }
        std::string operator()(const PathSetting&) const { return "/other"; }
    };
    return std::visit(Other(), setting);
}

class SettingsSchema : public ::testing::TestWithParam<SchemaRow> {};

TEST_P(SettingsSchema, NamesTheKeyAndItsDefaultAsTheFileHasThem)
{
    const SettingKey& key = keyOf(GetParam().setting);
    EXPECT_EQ(key.section, GetParam().section);
    EXPECT_EQ(key.name, GetParam().key);
    EXPECT_EQ(defaultText(GetParam().setting), GetParam().defaultText);
}

TEST_P(SettingsSchema, MissingKeyReadsAsTheDefault)
{
    // Two ways for a key to be missing: its section exists with an unrelated key, whose 5 must not
    // be picked up, or there is no content at all.
    const std::string beside = std::string("[") + GetParam().section + "]\nOther=5\n";
    EXPECT_EQ(readText(IniContents(beside), GetParam().setting), GetParam().defaultText);
    EXPECT_EQ(readText(IniContents(), GetParam().setting), GetParam().defaultText);
}

TEST_P(SettingsSchema, StoredKeyReadsAsStoredWhateverItsLetterCase)
{
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF and char may be signed.
    const auto upper = [](std::string name) {
        for (char& character : name)
            character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        return name;
    };
    const std::string other = otherText(GetParam().setting);
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap in `"[" + std::string&&` that is not there.
    std::string text = "[";
    // For SearchThreads this makes "[OPTIONS]\nSEARCHTHREADS=1\n". Since 1 is not the default,
    // reading it proves that the upper-case names were matched.
    text.append(upper(GetParam().section)).append("]\n").append(upper(GetParam().key)).append("=").append(other).append("\n");
    EXPECT_EQ(readText(IniContents(text), GetParam().setting), other);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, SettingsSchema, ::testing::ValuesIn(Rows));

// The structs the windows read a section into start from the table's defaults.
TEST(SettingsSchemaStructs, FirstStartValuesAreTheTableDefaults)
{
    const IniContents empty;
    // Here and below, reading from empty contents must equal a default-constructed struct;
    // otherwise a first start would differ from a later one without stored keys.
    EXPECT_EQ(MainWindowSettings::read(empty), MainWindowSettings());
    EXPECT_EQ(UserOptions::read(empty), UserOptions());
    EXPECT_EQ(SearchOptions::read(empty), SearchOptions());
    EXPECT_FALSE(DeleteToTrashSetting::read(empty));
    // Compares a number, a text and a position with the schema's constants directly, without going
    // through read.
    const MainWindowSettings first;
    EXPECT_EQ(first.HistorySize, OptionsSection::HistoryListSize.defaultValue);
    EXPECT_EQ(first.FontName, OptionsSection::FontName.defaultValue);
    EXPECT_EQ(first.Top, MainWindowPositionSection::Top.defaultValue);
}

} // namespace
