/*
 * Carries the main window's inputs to and from the settings file. read() keeps the history size,
 * the removal confirmation and the thread count here and returns the whole set, which
 * restoreInputs() then puts into the controls. takeOptions() replaces two of the kept values, and
 * write() collects the present state of the controls again.
 */
#include "search/MainWindowSettingsBinding.h"

#include "dialogs/TfrmOptions.h"
#include "run/ThreadCount.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "settings/ListIndex.h"
#include "settings/MainWindowSettings.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

MainWindowSettingsBinding::MainWindowSettingsBinding(QWidget& window, Controls controls, std::string iniFileName,
    HintSwitch& hints, MessageBoxes& boxes)
    : window(window)
    , controls(controls)
    , fileName(std::move(iniFileName))
    , hints(hints)
    , boxes(boxes)
    , history(controls.cmbText)
{
}

MainWindowSettings MainWindowSettingsBinding::read()
{
    const MainWindowSettings stored = MainWindowSettings::read(IniFile(fileName).read());
    historySize = stored.HistorySize;
    confirmRemove = stored.RemoveConfirm;
    // Negative counts become 0 before the cast, as -1 would otherwise turn into the largest
    // unsigned value.
    threads = threadsFor(static_cast<unsigned>(std::max(stored.SearchThreads, 0)));
    return stored;
}

void MainWindowSettingsBinding::restoreInputs(const MainWindowSettings& stored)
{
    {
        // The mask's index is set without its signals reaching any handler; the block ends with
        // this scope, so the controls below still signal their changes.
        const QSignalBlocker blocker(controls.FileMask1);
        controls.FileMask1->setCurrentIndex(restoreListIndex(stored.FileMaskIndex, controls.FileMask1->count()));
    }
    controls.cmbText->setEditText(QString::fromStdString(stored.SearchText));
    history.load(stored.History);
    controls.chkIgnoreCase->setChecked(stored.IgnoreCase);
    controls.chkIncludeSubdirs->setChecked(stored.SearchSubdirs);
    hints.setOn(stored.ShowHints);
    controls.mnuHints->setChecked(hints.isOn());
    controls.cmbSearchType->setCurrentIndex(restoreListIndex(stored.SearchType, controls.cmbSearchType->count()));
}

void MainWindowSettingsBinding::takeOptions(const TfrmOptions& dialog)
{
    confirmRemove = dialog.RemoveConfirm();
    historySize = dialog.HistoryListSize();
    // The new size must be stored first, since the cut uses it; a smaller one shortens the history
    // at once, not at the next search.
    history.cutTo(historySize);
}

void MainWindowSettingsBinding::remember(const QString& text)
{
    history.add(text, historySize);
}

void MainWindowSettingsBinding::write(const std::string& startDirectory) const
{
    MainWindowSettings now;
    now.FileMaskIndex = controls.FileMask1->currentIndex();
    now.SearchText = controls.cmbText->currentText().toStdString();
    now.IgnoreCase = controls.chkIgnoreCase->isChecked();
    now.SearchSubdirs = controls.chkIncludeSubdirs->isChecked();
    now.HistorySize = historySize;
    now.History = history.entries();
    now.ShowHints = hints.isOn();
    now.StartDirectory = startDirectory;
    now.SearchType = controls.cmbSearchType->currentIndex();
    // pos() includes the window frame, matching what move() expects when the position is restored.
    now.Top = window.pos().y();
    now.Left = window.pos().x();
    // A failed write ends in a message box, so the caller carries on; exceptions of other types
    // pass through.
    try {
        IniFile ini(fileName);
        now.write(ini);
    } catch (const IniWriteError& error) {
        boxes.showError(&window, QString::fromStdString(error.userMessage()));
    }
}
