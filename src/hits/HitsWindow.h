#pragma once

#include "run/SearchRequest.h"

#include <QWidget>

#include <string>
#include <vector>

class HitsModel;
class HitsSearch;
class HitsView;
class QLabel;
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

    HitsModel& model() const { return *rows; }
    HitsView& view() const { return *list; }
    // The selected rows in grep's form; a selected heading copies its file's rows.
    void copySelection() const;
    void openRow(int row);

signals:
    // Open the file with length bytes from column (0-based) of line (from 1) selected, as the
    // hits count them (see TextPlace).
    void openHit(const std::string& path, int line, int column, int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void restart();
    void startPending();
    void addParts(const std::vector<HitsPart>& parts);
    void showStatus();
    void writeSettings() const;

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
};
