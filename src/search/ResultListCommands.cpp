/*
 * Carries out Edit, Remove, Delete and Print on the result list and keeps the buttons and File
 * menu items in step with what the list holds. Remove, Delete and Print turn away a list with no
 * found files and a deletion in progress; Edit makes the same checks on the current row. Remove
 * and Delete hand rows to a ListRemoval, change the list through its apply(), and then call
 * UpdateListControls(). During Delete the member deleting links the loop to the event handlers
 * that run inside it: stopDeleting() sets it, and the loop reads it after each pump.
 */
#include "search/ResultListCommands.h"

#include "files/ListedFileDeletion.h"
#include "files/ListedPath.h"
#include "files/Trash.h"
#include "print/TfrmPrintDialog.h"
#include "search/EscapeKeyWatch.h"
#include "search/ListRemoval.h"
#include "search/ResultListModel.h"
#include "search/ViewerWindow.h"
#include "widgets/EventPump.h"
#include "widgets/PathText.h"

#include <QAction>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>

#include <utility>

ResultListCommands::ResultListCommands(QWidget& window, Controls controls, ResultListModel& results,
    MessageBoxes& messageBoxes)
    : window(window)
    , controls(controls)
    , results(results)
    , boxes(messageBoxes)
{
}

ResultListCommands::~ResultListCommands() = default;

void ResultListCommands::UpdateListControls(bool AddNone)
{
    if (results.count() == 0) {
        // With AddNone off the list stays truly empty, but it is disabled and its commands are
        // hidden all the same.
        if (AddNone)
            results.addPlaceholder();
        controls.ListBox1->setEnabled(false);
        controls.btnEdit->setVisible(false);
    } else {
        controls.ListBox1->setEnabled(true);
        // NoUpdate gives the list a current row without selecting it, so Edit stays off until
        // something is selected.
        if (!controls.ListBox1->currentIndex().isValid())
            controls.ListBox1->selectionModel()->setCurrentIndex(results.index(0), QItemSelectionModel::NoUpdate);
        controls.btnEdit->setVisible(true);
        UpdateEditCommand();
    }
    // isVisibleTo() answers for the button's own state even while the window is not shown yet;
    // isVisible() would be false then and hide all the commands.
    const bool commandsVisible = controls.btnEdit->isVisibleTo(&window);
    for (QWidget* button : {controls.btnRemove, controls.btnDeleteFile, controls.btnPrint})
        button->setVisible(commandsVisible);
    for (QAction* item : {controls.FileOpen, controls.FileSeparator, controls.FileRemove, controls.FileDelete,
             controls.PrintSeparator, controls.FilePrint1})
        item->setVisible(commandsVisible);
}

void ResultListCommands::UpdateEditCommand()
{
    // Open in the menu copies the button's state, so the two cannot differ.
    controls.btnEdit->setEnabled(hasOneSelected());
    controls.FileOpen->setEnabled(controls.btnEdit->isEnabled());
}

bool ResultListCommands::hasOneSelected() const
{
    // By ranges, not rows: this runs at every change of the selection, and asking row by row
    // costs the number of ranges for every row, minutes on a long list selected here and there.
    int selectedRow = -1;
    for (const QItemSelectionRange& range : controls.ListBox1->selectionModel()->selection()) {
        // Ranges 4-4 and 7-7 fail here at the second one, as 7 is not 4; a range 4-5 fails at once
        // by its height. With no range at all selectedRow stays -1 and the answer is false.
        if (range.height() > 1 || (selectedRow >= 0 && range.top() != selectedRow))
            return false;
        selectedRow = range.top();
    }
    return selectedRow >= 0;
}

void ResultListCommands::selectFirst()
{
    if (results.count() > 0)
        controls.ListBox1->selectionModel()->setCurrentIndex(results.index(0), QItemSelectionModel::ClearAndSelect);
}

bool ResultListCommands::hasFoundFiles() const
{
    // The count is tested first, so that entry(0) is not asked of an empty list.
    return results.count() > 0 && results.entry(0) != ResultListModel::Placeholder;
}

void ResultListCommands::FilePrint1Click(PrintDialogSource source, PrintTarget& target)
{
    if (!hasFoundFiles() || isDeleting())
        return;
    std::vector<int> selectedRows;
    for (const QModelIndex& index : controls.ListBox1->selectionModel()->selectedRows())
        selectedRows.push_back(index.row());
    // exec() frees the dialog itself once its loop has ended, because it deletes on close.
    auto* dialog = new TfrmPrintDialog(std::move(source), target, boxes, &window);
    // All the dialog needs is set before exec(), because the pointer is no longer valid after it.
    dialog->LoadFileLists(results.paths(), std::move(selectedRows));
    dialog->TakeMainFont(window.font());
    dialog->exec();
}

void ResultListCommands::Edit(ViewerWindow& viewer, const QString& searchText, bool ignoreCase,
    SearchType searchType)
{
    // Goes by the current row, not the selection, so the row with the focus is the one opened.
    const QModelIndex focused = controls.ListBox1->currentIndex();
    if (!focused.isValid() || isDeleting())
        return;
    const std::string& path = results.entry(focused.row());
    if (path == ResultListModel::Placeholder)
        return;
    viewer.openListedFile(path, searchText, ignoreCase, searchType);
}

void ResultListCommands::btnRemoveClick(bool confirm)
{
    if (!hasFoundFiles() || isDeleting())
        return;
    ListRemoval removal(*controls.ListBox1, results);
    if (confirm) {
        const QString question = removal.selectedCount() <= 1
            ? QStringLiteral("Remove this filename from the list?")
            : QStringLiteral("Remove these filenames from the list?");
        // Nothing has been handed to removal yet, so any answer but Yes leaves the list as it was.
        if (boxes.ask(&window, MessageKind::Confirmation, question, {MessageButton::Yes, MessageButton::No})
            != MessageButton::Yes)
            return;
    }
    for (int row = 0; row < removal.rowCount(); ++row) {
        if (removal.isSelected(row))
            removal.remove(row);
    }
    // The rows are collected first and the list is changed once, however many go.
    removal.apply();
    removal.focusAt(removal.focusedRow());
    UpdateListControls(true);
}

// Goes through the selected rows from the top, asking for each until All is answered. The loop
// never steps back after a removal, so it depends on row numbers in removal that stay the same
// when apply() shortens the list.
bool ResultListCommands::btnDeleteFileClick(const std::string& startDirectory, const Trash* trash)
{
    if (!hasFoundFiles() || isDeleting())
        return false;
    ListRemoval removal(*controls.ListBox1, results);
    ListedPath listed(startDirectory);
    bool yesToAll = false;
    bool paintNow = false;
    // A No or a failed deletion clears this, and the focus is then not moved at the end. Cancel
    // and a stop leave it as it is.
    bool reselect = true;
    // After All the files go without a question, each in the time of a system call: the window
    // is kept live between them, and the list shows what has gone a few times a second, as
    // showing it costs the list's length.
    QElapsedTimer sinceListShown;
    EventPump pump([&] {
        // The timer is not valid before the first call, which therefore shows the list at once.
        // After that a call at 100 ms returns here and one at 250 ms applies.
        if (sinceListShown.isValid() && sinceListShown.elapsed() < ListShownMilliseconds)
            return;
        removal.apply();
        sinceListShown.start();
    });
    for (int row = 0; row < removal.rowCount(); ++row) {
        if (!removal.isSelected(row))
            continue;
        MessageButton answer = MessageButton::Yes;
        if (yesToAll) {
            // The first time at once, so that the question's place is painted over.
            if (std::exchange(paintNow, false))
                pump.pumpNow();
            else
                pump.pumpIfDue();
            // The pump may just have run stopDeleting(). Testing after it and before deleteFile()
            // is what keeps this row's file on disk.
            if (deleting == Deleting::Stopped)
                break;
        } else {
            // The list shows what has gone before the next question is asked.
            removal.apply();
            // With rows 2, 5 and 9 selected, rows 2 and 5 are asked with all four buttons and row
            // 9 with Yes and No only, as nothing would follow it.
            answer = askToDelete(removal.path(row),
                removal.selectedCount() == 1 || row == removal.lastSelected(), trash != nullptr);
            // Files already deleted stay deleted, and the steps after the loop still run for them.
            if (answer == MessageButton::Cancel)
                break;
            if (answer == MessageButton::All) {
                yesToAll = true;
                // All counts as Yes for the file in question too.
                answer = MessageButton::Yes;
                showDeletingAll(true);
                paintNow = true;
            }
        }
        if (answer != MessageButton::Yes) {
            reselect = false;
            continue;
        }
        // A row leaves the list only when its file has gone; a file that could not be deleted
        // stays listed.
        if (deleteFile(listed, removal.path(row), trash))
            removal.remove(row);
        else
            reselect = false;
    }
    // Must come before UpdateListControls(): it enables the list whatever it holds, and an emptied
    // list has to end up disabled.
    if (deleting != Deleting::No)
        showDeletingAll(false);
    // Takes out the rows deleted since the list was last shown.
    removal.apply();
    if (reselect)
        removal.focusAt(removal.focusedRow());
    if (removal.removedAny())
        UpdateListControls(true);
    return removal.removedAny();
}

bool ResultListCommands::deleteFile(ListedPath& listed, const std::string& path, const Trash* trash)
{
    const ListedFileDeletion deletion = trash ? trashListedFile(listed, path, *trash) : deleteListedFile(listed, path);
    if (deletion.deleted())
        return true;
    const QString reason = QString::fromLocal8Bit(deletion.error.message());
    // Both values go in through one arg() call, so a "%2" inside a file name is not taken for the
    // place of the reason.
    boxes.showError(&window, QStringLiteral("Could not delete file: %1!\nMake sure it is not marked read-only.\n%2").arg(pathToText(path), reason));
    return false;
}

void ResultListCommands::stopDeleting()
{
    // Only a run after All can be stopped; at other times the call changes nothing, so no later
    // run starts out as stopped.
    if (deleting == Deleting::All)
        deleting = Deleting::Stopped;
}

// While the files go after All, the list and its commands are off, Esc stops, and the window
// turns off whatever could start other work.
void ResultListCommands::showDeletingAll(bool on)
{
    // Set before the controls and the handler, so that isDeleting() already gives the new answer
    // to whatever they set off.
    deleting = on ? Deleting::All : Deleting::No;
    // Made only for the while, so that Esc means nothing else to the window at other times.
    stopKey.reset(on ? new EscapeKeyWatch(window, [this] { stopDeleting(); }) : nullptr);
    controls.ListBox1->setEnabled(!on);
    for (QWidget* button : {controls.btnEdit, controls.btnRemove, controls.btnDeleteFile, controls.btnPrint})
        button->setEnabled(!on);
    for (QAction* item : {controls.FileOpen, controls.FileRemove, controls.FileDelete, controls.FilePrint1})
        item->setEnabled(!on);
    // The loops above turned Edit and Open on regardless of the selection, so their own rule is
    // applied again.
    if (!on)
        UpdateEditCommand();
    if (whileDeletingAll)
        whileDeletingAll(on);
}

MessageButton ResultListCommands::askToDelete(const std::string& path, bool lastQuestion, bool toTrash)
{
    const QString question = toTrash
        ? QStringLiteral("Move file ") + pathToText(path) + QStringLiteral(" to the Trash?")
        : QStringLiteral("Are you sure you want to delete this file permanently?\n\nFile: ") + pathToText(path)
            + QLatin1Char('\n');
    if (lastQuestion)
        return boxes.ask(&window, MessageKind::Confirmation, question, {MessageButton::Yes, MessageButton::No});
    return boxes.ask(&window, MessageKind::Confirmation, question,
        {MessageButton::Yes, MessageButton::No, MessageButton::Cancel, MessageButton::All});
}
