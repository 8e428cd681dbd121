#pragma once

#include "engine/FileScanner.h"
#include "engine/SearchBuffers.h"
#include "engine/SearchType.h"
#include "engine/TFileMaskTextObject.h"
#include "search/CounterLabel.h"
#include "search/TextHistoryCombo.h"
#include "walk/TFileIterator.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class EventPump;
class HintSwitch;
struct MainWindowSettings;
class MessageBoxes;
class QAction;
class ResultListModel;
class SearchLocation;
class ViewerWindow;
namespace Ui {
class TfrmRummageW;
}

// The main window: where to search, what to search for, the running search and its results.
class TfrmRummageW : public QMainWindow {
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
    static QString GetVersionNumber();
    static QString GetVersionText();
    static QString GetAuthorLine();

    void UpdateListControls(bool AddNone);
    void UpdateEditCommand();
    void ApplyMainFont();

    // The viewer that searches and closing ask first; the window starts with one that never objects.
    void setViewer(ViewerWindow* viewer);
    MessageBoxes& messageBoxes() const { return boxes; }
    bool isSearching() const { return Searching; }

    void btnStartSearchClick();
    void FileExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate(const BufferAllocator& allocator);
    void FormDestroy();
    void FormActivate();
    bool FormCloseQuery();
    void cmbTextChange();
    void cmbSearchTypeChange();
    void mnuHintsClick();
    void HelpAboutClick();
    void ListBox1Click();
    void FileMask1Change();
    void DirectoryListBox1Change();
    void FileIterator1ProcessDir(const std::string& DirName);
    void FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR);

    void fillFileTypes(int storedIndex);
    void restoreStartLocation(const std::string& storedDirectory);
    void placeWindow(bool useStoredPosition, int top, int left);
    void measureGaps();
    void scrollListSideways();
    MainWindowSettings settingsNow() const;
    void UpdateHistory();
    void BuildMaskList(std::vector<std::string>& masks) const;
    void SetSearchTypeFlags();
    void setSearchInputsEnabled(bool enabled);
    void walkMasks(const std::vector<std::string>& masks);
    void showProgress();
    void reportScanProblem(ScanProblem problem, const std::string& fileName);
    std::string selectedMaskText() const;

    std::unique_ptr<Ui::TfrmRummageW> ui;
    CounterLabel totalDirs{nullptr};
    CounterLabel totalFiles{nullptr};
    CounterLabel filesFound{nullptr};
    TextHistoryCombo history{nullptr};
    MessageBoxes& boxes;
    std::string IniFileName;
    std::string StartDir;
    bool Searching = false;
    bool CaseSensitive = false;
    bool SearchSubdirs = false;
    QString SearchTypeName;
    SearchType searchType = SearchType::AnyOccurrence;
    bool RemoveConfirm = true;
    int HistorySize = 10;
    int TitleGap = 0;
    int DirsGap = 0;
    int FilesGap = 0;
    int FoundGap = 0;
    SearchBuffers buffers;
    bool SearchImpossible = false; // a buffer could not be had: Find stays off until the end
    std::unique_ptr<FileScanner> scanner;
    TFileIterator FileIterator1;
    std::vector<TFileMaskTextObject> fileTypes;
    ResultListModel* results = nullptr;
    SearchLocation* location = nullptr;
    HintSwitch* hints = nullptr;
    std::unique_ptr<EventPump> pump;
    static constexpr qint64 FoundFilesIntervalMilliseconds = 100;
    QElapsedTimer sinceFoundFilesShown;
    std::unique_ptr<ViewerWindow> absentViewer;
    ViewerWindow* viewer = nullptr;
    QAction* FileSeparator = nullptr;
    QAction* PrintSeparator = nullptr;
};
