#pragma once

#include "run/SearchRequest.h"

#include <QWidget>

#include <string>
#include <vector>

class HitsModel;
class HitsSearch;
class HitsView;
class QAction;
class QLabel;
class QMenu;
class QSpinBox;
struct HitsPart;

// The Hits window: the matching lines of the files it is given, grouped by file, computed off
// its thread and shown as they come. It keeps its place, size and context lines in the
// settings file's [HitsWindow] section.
class HitsWindow : public QWidget {
    Q_OBJECT

public:
    explicit HitsWindow(std::string iniFileName, QWidget* parent = nullptr);
    ~HitsWindow() override;

    // The search whose rule the hits follow; drops what is shown.
    void setSearch(const SearchRequest& request);
    // The files to show, in the result list's order. Files added to those shown (a running
    // search) are searched after the ones under way; any other change starts again.
    void showFiles(const std::vector<std::string>& paths);
    bool isSearching() const;
    // The file has changed: when it is shown, the hits are found again.
    void findAgain(const std::string& path);

    HitsModel& model() const { return *rows; }
    HitsView& view() const { return *list; }
    // The selected rows in grep's form; a selected heading copies its file's rows.
    void copySelection() const;
    void openRow(int row);
    // The files of the selected rows, each once, in the rows' order.
    std::vector<std::string> selectedPaths() const;
    QMenu& menu() const { return *rowMenu; }

signals:
    // Open the file with length bytes from column (0-based) of line (from 1) selected, as the
    // hits count them (see TextPlace).
    void openHit(const std::string& path, int line, int column, int length);
    // Open Containing Folder: the folders of these files in the file manager.
    void folderRequested(const std::vector<std::string>& paths);
    // Show in List: the file selected in the result list.
    void listRequested(const std::string& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void restart();
    void startPending();
    void addParts(const std::vector<HitsPart>& parts);
    void showStatus();
    void writeSettings() const;
    void makeMenu();
    void showMenu(const QPoint& at);

    std::string iniFile;
    SearchRequest request;
    std::vector<std::string> wanted;
    std::vector<std::string> pending; // added while a search ran
    QString failure;                  // why the last search stopped short, if it did
    HitsModel* rows;
    HitsSearch* search;
    HitsView* list;
    QSpinBox* context;
    QLabel* status;
    QMenu* rowMenu;
    QAction* openAction;
    int menuRow = -1; // the row the menu was opened on
};
