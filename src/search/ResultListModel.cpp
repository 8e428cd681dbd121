/*
 * Holds the result list's entries for the view, with newly found paths kept apart until they are
 * merged in. addFound() only appends to pending, which the view does not see; mergePending() sorts
 * those paths and merges them into entries under one model reset. sortPending() can do part of
 * that sorting earlier, and sortedPending records how far it got.
 */
#include "search/ResultListModel.h"

#include "base/ResultOrder.h"
#include "search/ResultListMime.h"
#include "widgets/PathText.h"

#include <QMimeData>

#include <algorithm>

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    return displayText(index.row());
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid() && index.row() < count() && entry(index.row()) != Placeholder)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList ResultListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* ResultListModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < count() && entry(index.row()) != Placeholder)
            rows.push_back(index.row());
    }
    // The indexes need not come in list order, so the rows are sorted to drag the files as listed.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> dragged;
    for (int row : rows)
        dragged.push_back(entry(row));
    return ResultListMime::filesData(dragged);
}

QString ResultListModel::displayText(int row) const
{
    return pathToText(entry(row));
}

void ResultListModel::clear()
{
    beginResetModel();
    entries.clear();
    pending.clear();
    sortedPending = 0;
    endResetModel();
}

void ResultListModel::addPlaceholder()
{
    const int row = count();
    beginInsertRows({}, row, row);
    entries.emplace_back(Placeholder);
    endInsertRows();
}

void ResultListModel::addFound(std::string path)
{
    pending.push_back(std::move(path));
}

void ResultListModel::sortPending()
{
    // Everything before sortedPending is in order already. With 5 pending and 3 sorted, only the
    // last 2 are sorted, then both parts are merged.
    const auto sorted = pending.begin() + static_cast<std::ptrdiff_t>(sortedPending);
    std::sort(sorted, pending.end(), resultPrecedes);
    std::inplace_merge(pending.begin(), sorted, pending.end(), resultPrecedes);
    sortedPending = pending.size();
}

bool ResultListModel::mergePending()
{
    if (pending.empty())
        return false;
    sortPending();
    beginResetModel();
    const auto oldSize = static_cast<std::ptrdiff_t>(entries.size());
    entries.insert(entries.end(), std::make_move_iterator(pending.begin()),
        std::make_move_iterator(pending.end()));
    // Merging needs both parts in resultPrecedes order: the old entries from earlier merges, the
    // new ones from sortPending().
    std::inplace_merge(entries.begin(), entries.begin() + oldSize, entries.end(), resultPrecedes);
    pending.clear();
    sortedPending = 0;
    endResetModel();
    return true;
}

// Closes the gaps in one pass. Marks of false, true, false move row 2 to place 1 and leave two
// entries. Rows beyond the end of marked are kept.
void ResultListModel::removeMarked(const std::vector<bool>& marked)
{
    beginResetModel();
    std::size_t kept = 0;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (row < marked.size() && marked[row])
            continue;
        // Avoids moving a string onto itself, which could lose its text.
        if (kept != row)
            entries[kept] = std::move(entries[row]);
        ++kept;
    }
    entries.resize(kept);
    endResetModel();
}
