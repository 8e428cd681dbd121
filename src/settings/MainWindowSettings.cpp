/*
 * Carries the main window's state between the settings file and a plain struct. Reading takes
 * everything from one parsed snapshot, with the keys shared with the options dialog coming through
 * UserOptions; writing gathers the keys in a batch and hands it over once. SaveWindowPos,
 * RemoveConfirm, FontName and SearchThreads are read but not put in the batch, so the file keeps
 * whatever it holds for them by then.
 */
#include "settings/MainWindowSettings.h"

#include "base/TextLimit.h"
#include "settings/IniBatch.h"
#include "settings/IniContents.h"
#include "settings/IniFile.h"
#include "settings/TextHistory.h"
#include "settings/UserOptions.h"

MainWindowSettings MainWindowSettings::read(const IniContents& stored)
{
    MainWindowSettings settings;
    const UserOptions options = UserOptions::read(stored);
    settings.FileMaskIndex = stored.read(FileMaskSection::Index);
    settings.SearchText = stored.read(SearchSection::Text);
    // Must be set before the history is loaded, since the next line passes it on as the limit.
    settings.HistorySize = historySizeFrom(options.HistoryListSize);
    settings.History = loadHistory(stored, settings.HistorySize);
    settings.IgnoreCase = stored.read(SearchSection::IgnoreCase);
    settings.SearchSubdirs = stored.read(SearchSection::SearchSubdirs);
    settings.ShowHints = stored.read(OptionsSection::ShowHints);
    settings.StartDirectory = stored.read(StartLocationSection::Directory);
    settings.SearchType = stored.read(OptionsSection::SearchType);
    settings.SaveWindowPos = options.SaveWindowPos;
    settings.Top = stored.read(MainWindowPositionSection::Top);
    settings.Left = stored.read(MainWindowPositionSection::Left);
    settings.RemoveConfirm = options.RemoveConfirm;
    settings.FontName = options.FontName;
    settings.SearchThreads = stored.read(OptionsSection::SearchThreads);
    return settings;
}

void MainWindowSettings::write(IniFile& ini) const
{
    IniBatch batch;
    batch.writeInteger(FileMaskSection::Index, FileMaskIndex);
    // Texts pass through cutText before they are stored; StartDirectory below is a path and goes
    // in whole.
    batch.writeString(SearchSection::Text, cutText(SearchText));
    batch.writeBool(SearchSection::IgnoreCase, IgnoreCase);
    batch.writeBool(SearchSection::SearchSubdirs, SearchSubdirs);
    std::vector<std::string> history;
    history.reserve(History.size());
    for (const std::string& entry : History)
        history.push_back(cutText(entry));
    saveHistory(batch, history, HistorySize);
    batch.writeBool(OptionsSection::ShowHints, ShowHints);
    batch.writeString(StartLocationSection::Directory, StartDirectory);
    batch.writeInteger(OptionsSection::SearchType, SearchType);
    // The position is stored whatever SaveWindowPos says, so Top and Left must already hold what
    // the next start should read.
    batch.writeInteger(MainWindowPositionSection::Top, Top);
    batch.writeInteger(MainWindowPositionSection::Left, Left);
    // Nothing reaches the disk before this call, which throws IniWriteError when the file cannot
    // be replaced.
    ini.write(batch);
}
