#pragma once

#include "search/TextHistoryCombo.h"

#include <QString>

#include <string>

class HintSwitch;
class MessageBoxes;
class QAction;
class QCheckBox;
class QComboBox;
class QWidget;
class TfrmOptions;
struct MainWindowSettings;

// The main window's side of the settings file: its keys read once at start-up into the inputs,
// and written back from them when the window goes; and the options that act later (the size of
// the text history, Remove's question, the threads of a search), as stored and then as the
// options dialog leaves them.
class MainWindowSettingsBinding {
public:
    struct Controls {
        QComboBox* FileMask1;
        QComboBox* cmbText;
        QCheckBox* chkIgnoreCase;
        QCheckBox* chkIncludeSubdirs;
        QComboBox* cmbSearchType;
        QAction* mnuHints;
    };

    MainWindowSettingsBinding(QWidget& window, Controls controls, std::string iniFileName, HintSwitch& hints,
        MessageBoxes& boxes);

    const std::string& iniFileName() const { return fileName; }
    // The whole file in one read; keeps the options that act later.
    MainWindowSettings read();
    // The file type (its list already filled), the text and its history, the two check boxes,
    // the search type and the hints, as stored.
    void restoreInputs(const MainWindowSettings& stored);
    // The options dialog's choices after OK, but for the font, which is the window's.
    void takeOptions(const TfrmOptions& dialog);
    // A text searched for goes on top of the history, held to its size.
    void remember(const QString& text);
    // The exit keys from the inputs, the start directory and the window's place; a file that
    // cannot be written is told in a box.
    void write(const std::string& startDirectory) const;

    bool removeConfirm() const { return confirmRemove; }
    unsigned searchThreads() const { return threads; }

private:
    QWidget& window;
    Controls controls;
    std::string fileName;
    HintSwitch& hints;
    MessageBoxes& boxes;
    TextHistoryCombo history;
    int historySize = 0;
    bool confirmRemove = true;
    unsigned threads = 1; // from Options/SearchThreads at start-up
};
