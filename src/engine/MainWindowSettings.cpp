/*
 * Moves the main window's state between the settings file and a plain struct. read() asks the file
 * key by key, each with its own default, while write() collects its keys in a batch and hands that
 * over in one go. The history size is read but not written, yet it takes part in both loading and
 * saving the history.
 */
#include "engine/MainWindowSettings.h"

#include "engine/IniBatch.h"
#include "engine/IniFile.h"
#include "engine/TextHistory.h"
#include "engine/TextLimit.h"

MainWindowSettings MainWindowSettings::read(const IniFile& ini)
{
    MainWindowSettings stored;
    stored.FileMaskIndex = ini.readInteger("FileMask", "Index", 0);
    stored.SearchText = ini.readString("Search", "Text", "");
    stored.HistorySize = historySizeFrom(ini.readInteger("Options", "HistoryListSize", 10));
    // Needs HistorySize, so that key has to be read before the history.
    stored.History = loadHistory(ini, stored.HistorySize);
    stored.IgnoreCase = ini.readBool("Search", "IgnoreCase", true);
    stored.SearchSubdirs = ini.readBool("Search", "SearchSubdirs", true);
    stored.ShowHints = ini.readBool("Options", "ShowHints", true);
    stored.StartDirectory = ini.readPath("StartLocation", "Directory", "");
    stored.SearchType = ini.readInteger("Options", "SearchType", 0);
    stored.SaveWindowPos = ini.readBool("Options", "SaveWindowPos", true);
    stored.Top = ini.readInteger("MainWindowPosition", "Top", 10);
    stored.Left = ini.readInteger("MainWindowPosition", "Left", 10);
    stored.RemoveConfirm = ini.readBool("Options", "RemoveConfirm", true);
    stored.FontName = ini.readString("Options", "FontName", "Arial");
    stored.SearchThreads = ini.readInteger("Options", "SearchThreads", 0);
    return stored;
}

void MainWindowSettings::write(IniFile& ini) const
{
    IniBatch batch;
    batch.writeInteger("FileMask", "Index", FileMaskIndex);
    // Search texts are cut before they are written, as readString would cut them on the way back;
    // StartDirectory below goes in whole, to match readPath.
    batch.writeString("Search", "Text", cutText(SearchText));
    batch.writeBool("Search", "IgnoreCase", IgnoreCase);
    batch.writeBool("Search", "SearchSubdirs", SearchSubdirs);
    std::vector<std::string> history;
    history.reserve(History.size());
    for (const std::string& entry : History)
        history.push_back(cutText(entry));
    saveHistory(batch, history, HistorySize);
    batch.writeBool("Options", "ShowHints", ShowHints);
    batch.writeString("StartLocation", "Directory", StartDirectory);
    batch.writeInteger("Options", "SearchType", SearchType);
    batch.writeInteger("MainWindowPosition", "Top", Top);
    batch.writeInteger("MainWindowPosition", "Left", Left);
    // The file is first touched here, so an IniWriteError leaves all the old values in place, not
    // a mix of old and new.
    ini.write(batch);
}
