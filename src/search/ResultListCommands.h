#pragma once

#include "search/MainWindowLook.h"

class QWidget;
class ResultListModel;
namespace Ui {
class TfrmRummageW;
}

// The commands on the result list: which of them show and which can be used, and (as they
// come) Edit, Remove, Delete and Print themselves. The main window's menu items and buttons
// for them forward here.
class ResultListCommands {
public:
    ResultListCommands(QWidget& window, Ui::TfrmRummageW& ui, ResultListModel& results,
        ListCommandSeparators separators);

    // An empty list gets the placeholder when AddNone; the commands show only beside found files.
    void UpdateListControls(bool AddNone);
    // Edit needs exactly one selected file.
    void UpdateEditCommand();
    // After a run: the first found file current and selected.
    void selectFirst();
    bool hasFoundFiles() const;

private:
    QWidget& window;
    Ui::TfrmRummageW& ui;
    ResultListModel& results;
    ListCommandSeparators separators;
};
