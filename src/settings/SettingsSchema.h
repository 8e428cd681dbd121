#pragma once

#include <cstdint>
#include <string_view>

// Every section of the settings file with its keys, their types and the values a key that is
// missing or unreadable reads as. The readers and writers of each section name their keys only
// from here, so that a key and its default are written once.

struct SettingKey {
    std::string_view section;
    std::string_view name;
};

struct IntegerSetting : SettingKey {
    std::int32_t defaultValue;
};

// Stored as 1 or 0; any other number reads as on.
struct FlagSetting : SettingKey {
    bool defaultValue;
};

// Cut to 255 characters when read, the limit of every text field that holds a value.
struct TextSetting : SettingKey {
    std::string_view defaultValue;
};

// Never cut: a path keeps all its characters.
struct PathSetting : SettingKey {
    std::string_view defaultValue;
};

// clang-format off
namespace FileMaskSection {
inline constexpr std::string_view Name = "FileMask";
inline constexpr IntegerSetting Index         {{Name, "Index"},           0};
} // namespace FileMaskSection

namespace SearchSection {
inline constexpr std::string_view Name = "Search";
inline constexpr TextSetting    Text          {{Name, "Text"},            ""};
inline constexpr FlagSetting    IgnoreCase    {{Name, "IgnoreCase"},      true};
inline constexpr FlagSetting    SearchSubdirs {{Name, "SearchSubdirs"},   true};
} // namespace SearchSection

namespace OptionsSection {
inline constexpr std::string_view Name = "Options";
inline constexpr IntegerSetting HistoryListSize {{Name, "HistoryListSize"}, 10};
inline constexpr FlagSetting    ShowHints       {{Name, "ShowHints"},       true};
inline constexpr IntegerSetting SearchType      {{Name, "SearchType"},      0};
inline constexpr FlagSetting    SaveWindowPos   {{Name, "SaveWindowPos"},   true};
inline constexpr FlagSetting    RemoveConfirm   {{Name, "RemoveConfirm"},   true};
inline constexpr TextSetting    FontName        {{Name, "FontName"},        "Arial"};
// Threads a search walks and scans on; 0 (and anything below) means one per available core.
inline constexpr IntegerSetting SearchThreads   {{Name, "SearchThreads"},   0};
} // namespace OptionsSection

// Keys "Text00", "Text01", ... (historyKey), each a TextSetting with the default "".
namespace HistorySection {
inline constexpr std::string_view Name = "History";
} // namespace HistorySection

namespace StartLocationSection {
inline constexpr std::string_view Name = "StartLocation";
inline constexpr PathSetting    Directory     {{Name, "Directory"},       ""};
} // namespace StartLocationSection

namespace MainWindowPositionSection {
inline constexpr std::string_view Name = "MainWindowPosition";
inline constexpr IntegerSetting Top           {{Name, "Top"},             10};
inline constexpr IntegerSetting Left          {{Name, "Left"},            10};
} // namespace MainWindowPositionSection

namespace SearchOptionsSection {
inline constexpr std::string_view Name = "SearchOptions";
inline constexpr TextSetting    ExcludeFolders  {{Name, "ExcludeFolders"},  ""};
inline constexpr TextSetting    ExcludeFiles    {{Name, "ExcludeFiles"},    ""};
inline constexpr TextSetting    LargestFile     {{Name, "LargestFile"},     ""};
inline constexpr FlagSetting    SkipBinary      {{Name, "SkipBinary"},      false};
inline constexpr FlagSetting    FollowGitignore {{Name, "FollowGitignore"}, false};
inline constexpr FlagSetting    SearchHidden    {{Name, "SearchHidden"},    false};
inline constexpr FlagSetting    DeleteToTrash   {{Name, "DeleteToTrash"},   false};
} // namespace SearchOptionsSection

namespace PrintSection {
inline constexpr std::string_view Name = "Print";
inline constexpr IntegerSetting LeftMargin    {{Name, "LeftMargin"},      100};
inline constexpr IntegerSetting TopMargin     {{Name, "TopMargin"},       100};
inline constexpr IntegerSetting RightMargin   {{Name, "RightMargin"},     100};
inline constexpr IntegerSetting BottomMargin  {{Name, "BottomMargin"},    50};
inline constexpr IntegerSetting PrintInfo     {{Name, "PrintInfo"},       0};
inline constexpr FlagSetting    Headings      {{Name, "Headings"},        true};
inline constexpr FlagSetting    Footers       {{Name, "Footers"},         true};
} // namespace PrintSection

namespace HitsWindowSection {
inline constexpr std::string_view Name = "HitsWindow";
inline constexpr IntegerSetting Context       {{Name, "Context"},         0};
inline constexpr IntegerSetting Width         {{Name, "Width"},           720};
inline constexpr IntegerSetting Height        {{Name, "Height"},          480};
inline constexpr IntegerSetting Left          {{Name, "Left"},            60};
inline constexpr IntegerSetting Top           {{Name, "Top"},             60};
} // namespace HitsWindowSection

// The viewer's keys read as the editor's own font and the window's place when missing, which
// only the viewer knows: they have no default here.
namespace EditorPreferencesSection {
inline constexpr std::string_view Name = "EditorPreferences";
inline constexpr SettingKey     FontColor     {Name, "FontColor"};  // an integer
inline constexpr SettingKey     FontName      {Name, "FontName"};   // a text
inline constexpr SettingKey     FontSize      {Name, "FontSize"};   // an integer
} // namespace EditorPreferencesSection

namespace EditorWindowPositionSection {
inline constexpr std::string_view Name = "EditorWindowPosition";
inline constexpr SettingKey     Top           {Name, "Top"};        // an integer
inline constexpr SettingKey     Left          {Name, "Left"};       // an integer
} // namespace EditorWindowPositionSection
// clang-format on
