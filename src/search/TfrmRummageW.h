#pragma once

#include "match/TFileMaskTextObject.h"
#include "scan/SearchBuffers.h"
#include "search/MainWindowLook.h"
#include "search/MainWindowSearch.h"
#include "search/MainWindowSettingsBinding.h"
#include "search/ResultListCommands.h"
#include "search/ResultListMenu.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class HintSwitch;
class MainWindowHits;
class MessageBoxes;
struct PrintDialogSource;
class PrintTarget;
class ResultListMenu;
class ResultListModel;
class SearchLocation;
class SearchOptionsCommands;
class ViewerWindow;
namespace Ui {
class TfrmRummageW;
}

// The main window: where to search, what to search for, the running search and its results.
// It holds the form, its menus and their wiring; its handlers forward: Find and Cancel to
// MainWindowSearch, the settings file to MainWindowSettingsBinding, the list's commands to
// ResultListCommands, the look to MainWindowLook.
class TfrmRummageW : public QMainWindow {
    Q_OBJECT

public:
    TfrmRummageW(std::string iniFileName, MessageBoxes& messageBoxes, QWidget* parent = nullptr,
        const BufferAllocator& allocator = SearchBuffers::allocateWithoutThrowing);
    ~TfrmRummageW() override;

    std::string GetIniFileName() const { return settings->iniFileName(); }
    QString GetSearchText() const;
    bool GetSearchSubdirs() const { return search->searchedSubdirs(); }
    QString GetStartDirectory() const;
    bool GetIgnoreCase() const { return search->ignoredCase(); }
    QString GetSearchTypeName() const { return search->typeName(); }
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
    bool isSearching() const { return search->isSearching(); }
    // Where Print sends its jobs; the window makes the application's printer at the first Print
    // unless one is given (tests print to PDF files in a directory of their own).
    void setPrintTarget(PrintTarget* target) { printTarget = target; }

    void btnStartSearchClick();
    void FileExitClick();
    // A directory the program was started with, or that a later start handed over: shown as if
    // chosen in the directory tree, when the window is idle, or else once the search ends.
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
    MainWindowLook::Controls lookControls() const;
    ResultListCommands::Controls listCommandControls();
    ResultListMenu::Controls resultListMenuControls() const;
    MainWindowSearch::Controls searchControls() const;
    MainWindowSettingsBinding::Controls settingsControls() const;
    MainWindowSearch::Window searchWindow();
    void connectCommands();
    void FormCreate(const BufferAllocator& allocator);
    void FormActivate();
    bool FormCloseQuery();
    void mnuHintsClick();
    void HelpAboutClick();
    void FilePrint1Click();
    PrintDialogSource printSource() const;
    void User1Click();
    void ListBox1DblClick();
    void btnRemoveClick();
    void btnDeleteFileClick();
    void showDeletingAll(bool deleting);
    void FileMask1Change();
    void DirectoryListBox1Change();

    void fillFileTypes();
    void restoreStartLocation(const std::string& storedDirectory);
    void setMainFontName(const QString& name);
    void obtainBuffers(const BufferAllocator& allocator);
    // The parts made before the search control ask too: the window is idle then.
    bool isIdle() const { return !search || search->isIdle(); }
    void searchEnded();
    std::string selectedMaskText() const;

    std::unique_ptr<Ui::TfrmRummageW> ui;
    MessageBoxes& boxes;
    SearchBuffers buffers;
    std::vector<TFileMaskTextObject> fileTypes;
    ResultListModel* results = nullptr;
    SearchLocation* location = nullptr;
    HintSwitch* hints = nullptr;
    SearchOptionsCommands* searchOptions = nullptr;
    std::unique_ptr<MainWindowLook> look;
    std::unique_ptr<ResultListCommands> listCommands;
    ResultListMenu* resultListMenu = nullptr;
    MainWindowHits* hits = nullptr;
    std::unique_ptr<MainWindowSettingsBinding> settings;
    std::unique_ptr<MainWindowSearch> search;
    std::unique_ptr<ViewerWindow> absentViewer;
    ViewerWindow* viewer = nullptr;
    std::string handedOverDuringSearch;
    std::unique_ptr<PrintTarget> applicationPrinter;
    PrintTarget* printTarget = nullptr;
};
