#pragma once

#include "engine/SearchBuffers.h"
#include "engine/SearchType.h"
#include "engine/TFileMaskTextObject.h"
#include "run/SearchRequest.h"
#include "search/MainWindowLook.h"
#include "search/ResultListCommands.h"
#include "search/ResultListMenu.h"
#include "search/TextHistoryCombo.h"
#include "walk/TSearchRec.h"

#include <QCursor>
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class HintSwitch;
class MainWindowHits;
struct MainWindowSettings;
class MessageBoxes;
struct PrintDialogSource;
class PrintTarget;
class ResultListMenu;
class ResultListModel;
class SearchLocation;
class SearchOptionsCommands;
class ViewerWindow;
class WindowSearch;
namespace Ui {
class TfrmRummageW;
}

// The main window: where to search, what to search for, the running search and its results.
// Its handlers forward: the run to WindowSearch, the list's commands to ResultListCommands, the
// look to MainWindowLook.
class TfrmRummageW : public QMainWindow {
    Q_OBJECT

public:
    TfrmRummageW(std::string iniFileName, MessageBoxes& messageBoxes, QWidget* parent = nullptr,
        const BufferAllocator& allocator = SearchBuffers::allocateWithoutThrowing);
    ~TfrmRummageW() override;

    std::string GetIniFileName() const { return IniFileName; }
    QString GetSearchText() const;
    bool GetSearchSubdirs() const { return SearchSubdirs; }
    QString GetStartDirectory() const;
    bool GetIgnoreCase() const { return !CaseSensitive; }
    QString GetSearchTypeName() const { return SearchTypeName; }
    QString GetTotalDirs() const;
    QString GetTotalFiles() const;
    QString GetTotalFound() const;
    bool GetShowHints() const;
    static QString GetAppTitle();
    // The version number alone ("3.0"); GetVersionText is the line the window shows, built from
    // the same number.
    static QString GetVersionNumber();
    static QString GetVersionText();
    static QString GetAuthorLine();

    void UpdateListControls(bool AddNone);
    void UpdateEditCommand();
    void ApplyMainFont();

    // The viewer that searches and closing ask first; the window starts with one that never objects.
    void setViewer(ViewerWindow* viewer);
    // A run is under way and past its start: Find reads "Cancel", or a stop has been asked.
    bool isSearching() const { return state == SearchState::Searching || state == SearchState::Stopping; }
    // Where Print sends its jobs; the window makes the application's printer at the first Print
    // unless one is given (tests print to PDF files in a directory of their own).
    void setPrintTarget(PrintTarget* target) { printTarget = target; }

    void btnStartSearchClick();
    void FileExitClick();
    // A directory the program was started with, or that a later start handed over: shown as if
    // chosen in the directory tree, when the window is idle.
    void showStartDirectory(const std::string& directory);
    MainWindowHits& hitsWindow() const { return *hits; }

public slots:
    // The Hits window on the selected entries of the list (all of them when none is).
    void showHits();

signals:
    // A close was allowed and the window is going: the program ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Find turns an idle window into a starting one (the inputs go off, events run once), then
    // a searching one; Cancel or a close makes it stopping, and it is idle again once the run
    // has restored it.
    enum class SearchState { Idle, Starting, Searching, Stopping };

    MainWindowLook::Controls lookControls() const;
    ResultListCommands::Controls listCommandControls();
    ResultListMenu::Controls resultListMenuControls() const;
    void FormCreate(const BufferAllocator& allocator);
    void FormDestroy();
    void FormActivate();
    bool FormCloseQuery();
    void cmbTextChange();
    void cmbSearchTypeChange();
    void mnuHintsClick();
    void HelpAboutClick();
    void FilePrint1Click();
    PrintDialogSource printSource() const;
    void User1Click();
    void ListBox1Click();
    void ListBox1DblClick();
    void btnRemoveClick();
    void btnDeleteFileClick();
    void showDeletingAll(bool deleting);
    void FileMask1Change();
    void DirectoryListBox1Change();
    void FileIterator1ProcessDir(const std::string& DirName);
    void FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR);

    void fillFileTypes(int storedIndex);
    void restoreStartLocation(const std::string& storedDirectory);
    void obtainBuffers(const BufferAllocator& allocator);
    MainWindowSettings settingsNow() const;
    void UpdateHistory();
    std::vector<std::string> BuildMaskList() const;
    void SetSearchTypeFlags();
    void setSearchInputsEnabled(bool enabled);
    bool isPatternValid();
    bool isIdle() const;
    bool maySearch() const;
    void stopSearch();
    SearchRequest requestNow();
    void showSearching();
    void showIdle();
    std::string selectedMaskText() const;

    std::unique_ptr<Ui::TfrmRummageW> ui;
    TextHistoryCombo history{nullptr};
    MessageBoxes& boxes;
    std::string IniFileName;
    SearchState state = SearchState::Idle;
    bool CaseSensitive = false;
    bool SearchSubdirs = false;
    std::string SearchedText; // the text of the last search, which the list report names
    QString SearchTypeName;
    SearchType searchType = SearchType::AnyOccurrence;
    bool RemoveConfirm = true;
    int HistorySize = 10;
    unsigned searchThreads = 1; // from Options/SearchThreads at start-up
    SearchBuffers buffers;
    std::vector<TFileMaskTextObject> fileTypes;
    ResultListModel* results = nullptr;
    SearchLocation* location = nullptr;
    HintSwitch* hints = nullptr;
    SearchOptionsCommands* searchOptions = nullptr;
    std::unique_ptr<MainWindowLook> look;
    std::unique_ptr<ResultListCommands> listCommands;
    ResultListMenu* resultListMenu = nullptr;
    std::unique_ptr<WindowSearch> search;
    MainWindowHits* hits = nullptr;
    std::unique_ptr<ViewerWindow> absentViewer;
    ViewerWindow* viewer = nullptr;
    std::unique_ptr<PrintTarget> applicationPrinter;
    PrintTarget* printTarget = nullptr;
    bool hadOwnCursor = false;
    QCursor previousCursor;
    QString findCaption;
};
