#pragma once

#include "run/SearchRequest.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class HitsWindow;
class QAction;
class QListView;
class QMenu;
class QTimer;
class QWidget;
class ResultListModel;
class ViewerWindow;

// The main window's side of the Hits window: File, "&Hits..." (Ctrl+H, shown with Edit), the window made at
// its first showing, fed the selected entries of the result list (all of them when none is
// selected) whenever the list or its selection changes, its rows opened in the viewer, their
// folders in the file manager and their files in the list.
class MainWindowHits : public QObject {
    Q_OBJECT

public:
    MainWindowHits(QWidget& mainWindow, QMenu& fileMenu, QAction& after, QListView& list, ResultListModel& results,
        std::string iniFileName, std::function<ViewerWindow&()> viewer);
    ~MainWindowHits() override;

    // The rule the hits follow is that of the run that made the list.
    void searchStarts(const SearchRequest& request);
    void show();
    // A file the viewer saves has its hits found again.
    void followSaves(ViewerWindow& savingViewer);
    HitsWindow* window() const { return hits; }
    QAction& action() const { return *hitsAction; }

private:
    std::vector<std::string> shownPaths() const;
    void follow();
    // Selects the file in the list, which the Hits window then follows.
    void showInList(const std::string& path);

    QWidget& mainWindow;
    QListView& list;
    ResultListModel& results;
    std::string iniFile;
    std::function<ViewerWindow&()> viewer;
    SearchRequest lastRun;
    HitsWindow* hits = nullptr;
    QAction* hitsAction;
    QTimer* followTimer;
};
