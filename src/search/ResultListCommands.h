#pragma once

#include "match/SearchType.h"
#include "widgets/MessageBoxes.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

struct PrintDialogSource;
class EscapeKeyWatch;
class ListedPath;
class PrintTarget;
class QAction;
class QListView;
class QPushButton;
class QString;
class QWidget;
class ResultListModel;
class Trash;
class ViewerWindow;

// The commands on the result list: which of them show and which can be used, and (as they
// come) Edit, Remove, Delete and Print themselves. The main window's menu items and buttons
// for them forward here.
class ResultListCommands {
public:
    // The list, the buttons beside it and the File menu's items for them, in the menu's order.
    struct Controls {
        QListView* ListBox1;
        QPushButton* btnEdit;
        QPushButton* btnRemove;
        QPushButton* btnDeleteFile;
        QPushButton* btnPrint;
        QAction* FileOpen;
        QAction* FileSeparator;
        QAction* FileRemove;
        QAction* FileDelete;
        QAction* PrintSeparator;
        QAction* FilePrint1;
    };

    ResultListCommands(QWidget& window, Controls controls, ResultListModel& results,
        MessageBoxes& messageBoxes);
    ~ResultListCommands();

    // An empty list gets the placeholder when AddNone; the commands show only beside found files.
    void UpdateListControls(bool AddNone);
    // Edit needs exactly one selected file.
    void UpdateEditCommand();
    // After a run: the first found file current and selected.
    void selectFirst();
    bool hasFoundFiles() const;
    // Print: a new print dialog over the whole list and its selection, shown modally; it frees
    // itself when closed.
    void FilePrint1Click(PrintDialogSource source, PrintTarget& target);
    // Edit: the focused file in the viewer, on the first occurrence of the search text.
    void Edit(ViewerWindow& viewer, const QString& searchText, bool ignoreCase, SearchType searchType);

    // Remove from list: takes the selected names out of the list, asking first when confirm is
    // on. No file is touched.
    void btnRemoveClick(bool confirm);
    // Delete: asks for each selected file and deletes it from disk for good, only below the
    // start directory of the search that listed it. After All it lets events run between files
    // until stopDeleting() (Esc, or the window closing). True when a file was deleted.
    // With a trash, each file goes there instead, after its own question.
    bool btnDeleteFileClick(const std::string& startDirectory, const Trash* trash = nullptr);
    bool isDeleting() const { return deleting != Deleting::No; }
    // From an event handler while the files go after All: the next file stays.
    void stopDeleting();
    // Told when the files begin to go after All (true) and when that has ended (false), so that
    // the window turns off and on again what could start other work meanwhile.
    std::function<void(bool deletingAll)> whileDeletingAll;

private:
    bool hasOneSelected() const;
    MessageButton askToDelete(const std::string& path, bool lastQuestion, bool toTrash);
    // Into the trash when there is one; false, having said why, when the file is still there.
    bool deleteFile(ListedPath& listed, const std::string& path, const Trash* trash);
    void showDeletingAll(bool on);

    enum class Deleting {
        No,
        All,
        Stopped
    };
    static constexpr qint64 ListShownMilliseconds = 250;

    QWidget& window;
    Controls controls;
    ResultListModel& results;
    MessageBoxes& boxes;
    std::unique_ptr<EscapeKeyWatch> stopKey; // Esc, while the files go after All
    Deleting deleting = Deleting::No;
};
