#include "search/ResultListCommands.h"

#include "search/ResultListModel.h"
#include "ui_TfrmRummageW.h"

ResultListCommands::ResultListCommands(QWidget& window, Ui::TfrmRummageW& ui, ResultListModel& results,
    ListCommandSeparators separators)
    : window(window)
    , ui(ui)
    , results(results)
    , separators(separators)
{
}

void ResultListCommands::UpdateListControls(bool AddNone)
{
    if (results.count() == 0) {
        if (AddNone)
            results.addPlaceholder();
        ui.ListBox1->setEnabled(false);
        ui.btnEdit->setVisible(false);
    } else {
        ui.ListBox1->setEnabled(true);
        if (!ui.ListBox1->currentIndex().isValid())
            ui.ListBox1->selectionModel()->setCurrentIndex(results.index(0), QItemSelectionModel::NoUpdate);
        ui.btnEdit->setVisible(true);
        UpdateEditCommand();
    }
    const bool commandsVisible = ui.btnEdit->isVisibleTo(&window);
    for (QWidget* button : {ui.btnRemove, ui.btnDeleteFile, ui.btnPrint})
        button->setVisible(commandsVisible);
    for (QAction* item : {ui.FileOpen, separators.FileSeparator, ui.FileRemove, ui.FileDelete,
             separators.PrintSeparator, ui.FilePrint1})
        item->setVisible(commandsVisible);
}

void ResultListCommands::UpdateEditCommand()
{
    ui.btnEdit->setEnabled(ui.ListBox1->selectionModel()->selectedRows().size() == 1);
    ui.FileOpen->setEnabled(ui.btnEdit->isEnabled());
}

void ResultListCommands::selectFirst()
{
    if (results.count() > 0)
        ui.ListBox1->selectionModel()->setCurrentIndex(results.index(0), QItemSelectionModel::ClearAndSelect);
}

bool ResultListCommands::hasFoundFiles() const
{
    return results.count() > 0 && results.entry(0) != ResultListModel::Placeholder;
}
