/*
 * Maps rows, numbered as they stood at construction, to rows of the shrinking list. remove() only
 * marks a row; apply() turns the marks into one removal from the model, renumbers the rest and
 * puts back selection and focus. Until that apply() the marked rows are still in the model, so
 * path() still works for them.
 */
#include "search/ListRemoval.h"

#include "search/ResultListModel.h"

#include <QItemSelection>
#include <QListView>

#include <numeric>

ListRemoval::ListRemoval(QListView& list, ResultListModel& results)
    : list(list)
    , results(results)
    , selected(static_cast<std::size_t>(results.count()), false)
    , gone(selected.size(), false)
    , shownAt(selected.size())
{
    std::iota(shownAt.begin(), shownAt.end(), 0);
    // Ranges, not indexes: a selection of every row is one range however long the list.
    for (const QItemSelectionRange& range : list.selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[static_cast<std::size_t>(row)] = true;
    }
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (!selected[row])
            continue;
        ++selectedTotal;
        lastSelectedRow = static_cast<int>(row);
    }
    const QModelIndex current = list.currentIndex();
    focused = current.isValid() ? current.row() : -1;
}

const std::string& ListRemoval::path(int row) const
{
    return results.entry(shownAt[static_cast<std::size_t>(row)]);
}

void ListRemoval::remove(int row)
{
    if (gone[static_cast<std::size_t>(row)])
        return;
    gone[static_cast<std::size_t>(row)] = true;
    ++removedTotal;
    ++pending;
}

void ListRemoval::apply()
{
    if (pending == 0)
        return;
    pending = 0;
    std::vector<bool> marked(static_cast<std::size_t>(results.count()), false);
    int shown = 0;
    int focusShownAt = -1;
    // Runs of rows still selected, as first and last row of the list as it will stand.
    std::vector<std::pair<int, int>> selectedRuns;
    int runStart = -1;
    const auto endRun = [&](int end) {
        if (runStart >= 0)
            selectedRuns.emplace_back(runStart, end - 1);
        runStart = -1;
    };
    for (std::size_t row = 0; row < gone.size(); ++row) {
        // Read before the row is tested for removal, so a lost focus lands on the next entry that
        // stays: with focus on row 2 and rows 1 and 2 going, it becomes 1, the old row 3.
        if (static_cast<int>(row) == focused)
            focusShownAt = shown;
        if (shownAt[row] < 0)
            continue;
        // A row that goes does not end a run: rows 0 to 4 selected, with 2 going, give the single
        // run 0 to 3.
        if (gone[row]) {
            marked[static_cast<std::size_t>(shownAt[row])] = true;
            shownAt[row] = -1;
            continue;
        }
        shownAt[row] = shown;
        if (!selected[row])
            endRun(shown);
        else if (runStart < 0)
            runStart = shown;
        ++shown;
    }
    endRun(shown);
    results.removeMarked(marked);

    // Built after the removal, as the runs are in the new numbering.
    QItemSelection stillSelected;
    for (const auto& [first, last] : selectedRuns)
        stillSelected.append(QItemSelectionRange(results.index(first), results.index(last)));
    QItemSelectionModel* selection = list.selectionModel();
    selection->select(stillSelected, QItemSelectionModel::Select);
    if (focused >= 0 && shown > 0)
        selection->setCurrentIndex(results.index(std::min(focusShownAt, shown - 1)), QItemSelectionModel::NoUpdate);
}

// A negative index, as focusedRow() gives when no row had the focus, also leads to the last entry.
void ListRemoval::focusAt(int index)
{
    const int count = results.count();
    if (count == 0)
        return;
    const QModelIndex target = results.index(index >= 0 && index < count ? index : count - 1);
    list.selectionModel()->setCurrentIndex(target, QItemSelectionModel::Select);
    list.scrollTo(target);
}
