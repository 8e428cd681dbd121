#pragma once

#include "match/SearchType.h"
#include "run/SearchRequest.h"
#include "search/WindowSearch.h"

#include <QCursor>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class MainWindowHits;
class ResultListMenu;
class MessageBoxes;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QWidget;
class ResultListCommands;
class ResultListModel;
struct SearchBuffers;
class SearchOptionsCommands;
class ViewerWindow;

// The main window's Find and Cancel: a search starts from the inputs, turns them off, makes Find
// a Cancel and the cursor a wait cursor, and hands the counters and the found files to
// WindowSearch; at its end the list is complete, its first file selected, and the inputs are
// back. Also what the last search was, which Print reports.
class MainWindowSearch {
public:
    struct Controls {
        QPushButton* btnStartSearch;
        QAction* FileFind;
        QComboBox* cmbText;
        QComboBox* cmbSearchType;
        QCheckBox* chkIgnoreCase;
        QCheckBox* chkIncludeSubdirs;
        QListView* ListBox1;
        QLabel* lblTotDirs;
        QLabel* lblTotFiles;
        QLabel* lblFilesFound;
        // Off while a search runs or Delete goes through the list, with the menus of menuActions.
        std::vector<QWidget*> inputs;
        std::vector<QAction*> menuActions;
    };
    // The window's other parts a search asks when it starts.
    struct Window {
        QWidget& widget;
        ResultListModel& results;
        ResultListCommands& listCommands;
        SearchOptionsCommands& searchOptions;
        MainWindowHits& hits;
        ResultListMenu& listMenu;
        MessageBoxes& boxes;
        SearchBuffers& buffers;
        std::function<ViewerWindow&()> viewer;
        std::function<std::string()> startDirectory;
        std::function<std::vector<std::string>()> masks;
        std::function<unsigned()> threads;
        // The text a search starts with goes into the history.
        std::function<void(const QString& text)> remember;
        // Once the window is idle again after a search, or after a start that did not run.
        std::function<void()> ended;
    };

    MainWindowSearch(Controls controls, Window window);

    // Find starts a search, Cancel (the same button) stops it.
    void startOrCancel();
    // From a handler run while the run starts, goes or is already stopping: the run ends at its
    // next question, or at its first when it has not begun.
    void stop();
    // A run is under way and past its start: Find reads "Cancel", or a stop has been asked.
    bool isSearching() const { return state == State::Searching || state == State::Stopping; }
    bool isIdle() const;
    bool maySearch() const;
    // Find on when there is a text to search for, while the window may search.
    void followText();
    void takeSearchType();
    void setInputsEnabled(bool enabled);

    SearchType type() const { return searchType; }
    bool ignoredCase() const { return !caseSensitive; }
    bool searchedSubdirs() const { return searchSubdirs; }
    const QString& typeName() const { return searchTypeName; }
    const std::string& searchedText() const { return lastText; }
    const std::string& startDirectory() const { return run.startDirectory(); }

private:
    // Find turns an idle window into a starting one (the inputs go off, events run once), then
    // a searching one; Cancel or a close makes it stopping, and it is idle again once the run
    // has restored it.
    enum class State {
        Idle,
        Starting,
        Searching,
        Stopping
    };

    SearchRequest requestNow();
    bool isPatternValid();
    void showSearching();
    void showIdle();

    Controls controls;
    Window window;
    WindowSearch run;
    State state = State::Idle;
    bool caseSensitive = false;
    bool searchSubdirs = false;
    std::string lastText; // the text of the last search, which the list report names
    QString searchTypeName;
    SearchType searchType = SearchType::AnyOccurrence;
    bool hadOwnCursor = false;
    QCursor previousCursor;
    QString findCaption;
};
