#pragma once

#include "settings/SettingsSchema.h"

#include <string>
#include <vector>

class IniContents;
class IniFile;

// What the main window keeps in the settings file between runs, with the defaults of a first
// start.
struct MainWindowSettings {
    int FileMaskIndex = FileMaskSection::Index.defaultValue;
    std::string SearchText = std::string(SearchSection::Text.defaultValue);
    int HistorySize = OptionsSection::HistoryListSize.defaultValue;
    std::vector<std::string> History;
    bool IgnoreCase = SearchSection::IgnoreCase.defaultValue;
    bool SearchSubdirs = SearchSection::SearchSubdirs.defaultValue;
    bool ShowHints = OptionsSection::ShowHints.defaultValue;
    std::string StartDirectory = std::string(StartLocationSection::Directory.defaultValue);
    int SearchType = OptionsSection::SearchType.defaultValue;
    bool SaveWindowPos = OptionsSection::SaveWindowPos.defaultValue;
    int Top = MainWindowPositionSection::Top.defaultValue;
    int Left = MainWindowPositionSection::Left.defaultValue;
    bool RemoveConfirm = OptionsSection::RemoveConfirm.defaultValue;
    std::string FontName = std::string(OptionsSection::FontName.defaultValue);
    // Only read: a user who wants another number of threads writes it into the file.
    int SearchThreads = OptionsSection::SearchThreads.defaultValue;

    bool operator==(const MainWindowSettings&) const = default;

    // The start-up keys.
    static MainWindowSettings read(const IniContents& stored);
    // The exit keys, in their order, as one replacement of the file; the options dialog's keys
    // are not the window's to write.
    void write(IniFile& ini) const;
};
