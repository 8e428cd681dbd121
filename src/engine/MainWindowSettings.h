#pragma once

#include <string>
#include <vector>

class IniFile;

// What the main window keeps in the settings file between runs, with the defaults of a first
// start.
struct MainWindowSettings {
    int FileMaskIndex = 0;
    std::string SearchText;
    int HistorySize = 10;
    std::vector<std::string> History;
    bool IgnoreCase = true;
    bool SearchSubdirs = true;
    bool ShowHints = true;
    std::string StartDirectory;
    int SearchType = 0;
    bool SaveWindowPos = true;
    int Top = 10;
    int Left = 10;
    bool RemoveConfirm = true;
    std::string FontName = "Arial";
    // Threads a search walks and scans on; 0 (and anything below) means one per available core.
    // Only read: a user who wants another number writes it into the file.
    int SearchThreads = 0;

    // The start-up keys, read in the order the window applies them.
    static MainWindowSettings read(const IniFile& ini);
    // The exit keys, in their order, as one replacement of the file; the options dialog's keys
    // are not the window's to write.
    void write(IniFile& ini) const;
};
