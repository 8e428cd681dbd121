#pragma once

#include <string>
#include <vector>

class QListView;
class ResultListModel;

// Takes entries out of the result list while a command goes through it. Rows keep the numbers
// they had when the command began; the list itself changes in one pass at each apply(), and
// the entries still selected stay selected. One pass is what keeps a command on a list of a
// hundred thousand names quick: removing rows one by one costs the list's length each time.
class ListRemoval {
public:
    ListRemoval(QListView& list, ResultListModel& results);

    int rowCount() const { return static_cast<int>(selected.size()); }
    bool isSelected(int row) const { return selected[static_cast<std::size_t>(row)]; }
    int selectedCount() const { return selectedTotal; }
    // -1 when nothing is selected.
    int lastSelected() const { return lastSelectedRow; }
    // The row that had the focus when the command began, -1 when none had.
    int focusedRow() const { return focused; }
    // The path of a row that is still in the list.
    const std::string& path(int row) const;

    void remove(int row);
    bool removedAny() const { return removedTotal > 0; }
    // Shows the removals so far. The focus stays on its entry or, when that has gone, moves to
    // the entry that took its place.
    void apply();
    // The focus goes to `index` of the list as it now stands, or to its last entry when the list
    // has become shorter, and that entry is selected.
    void focusAt(int index);

private:
    QListView& list;
    ResultListModel& results;
    std::vector<bool> selected;
    std::vector<bool> gone;
    std::vector<int> shownAt; // row -> row in the list as shown, -1 once it has gone from it
    int selectedTotal = 0;
    int lastSelectedRow = -1;
    int focused = -1;
    int removedTotal = 0;
    int pending = 0;
};
