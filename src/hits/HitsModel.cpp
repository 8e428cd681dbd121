/*
 * Keeps the hits of many files as one flat list of rows. Files enter by addFiles, which sorts them
 * into groups; addPart then appends a part's rows to its group and ignores a part whose file is
 * not there. A flat row number is resolved through firstRows, the heading row of each group, which
 * is filled on demand up to counted and cut back by changedFrom whenever something before it
 * changes. The painting, display and copying code reads through row(), which joins a small row
 * record with the bytes of its block.
 */
#include "hits/HitsModel.h"

#include "base/ResultOrder.h"
#include "hits/HitText.h"
#include "widgets/PathText.h"

#include <algorithm>
#include <unordered_set>

int HitsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows;
}

QVariant HitsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows || role != Qt::DisplayRole)
        return {};
    const RowView view = row(index.row());
    if (view.kind == Kind::Heading)
        return pathToText(*view.path) + QStringLiteral(" (%1)").arg(view.number);
    if (view.kind == Kind::Separator)
        return QStringLiteral("--");
    return QString::number(view.number) + (view.kind == Kind::Hit ? u':' : u'-')
        + HitText::of(view.text, view.marks).text;
}

void HitsModel::clear()
{
    beginResetModel();
    groups.clear();
    firstRows.clear();
    counted = 0;
    rows = 0;
    hits = 0;
    endResetModel();
}

std::size_t HitsModel::groupOf(const std::string& path) const
{
    // The binary search works only while groups is sorted by resultPrecedes. It finds the first
    // group that does not precede path, which may be a different file, hence the comparison after
    // it.
    const auto at = std::lower_bound(groups.begin(), groups.end(), path,
        [](const std::unique_ptr<Group>& group, const std::string& wanted) { return resultPrecedes(group->path, wanted); });
    if (at != groups.end() && (*at)->path == path)
        return static_cast<std::size_t>(at - groups.begin());
    return groups.size();
}

bool HitsModel::hasFile(const std::string& path) const
{
    return groupOf(path) != groups.size();
}

void HitsModel::addFiles(const std::vector<std::string>& paths)
{
    std::vector<std::unique_ptr<Group>> added;
    for (const std::string& path : paths) {
        if (!hasFile(path)) {
            added.push_back(std::make_unique<Group>());
            added.back()->path = path;
        }
    }
    if (added.empty())
        return;
    const auto precedes = [](const std::unique_ptr<Group>& left, const std::unique_ptr<Group>& right) {
        return resultPrecedes(left->path, right->path);
    };
    // At the end (the usual case while a search runs) as rows inserted; elsewhere the list is
    // merged and shown again.
    if (groups.empty() || precedes(groups.back(), added.front())) {
        // Since added is sorted, its first path coming after the last group means that all of it
        // does. The view has to be told the row range before the rows change.
        beginInsertRows({}, rows, rows + static_cast<int>(added.size()) - 1);
        const std::size_t first = groups.size();
        for (auto& group : added)
            groups.push_back(std::move(group));
        firstRows.resize(groups.size());
        changedFrom(first);
        rows += static_cast<int>(groups.size() - first);
        endInsertRows();
        return;
    }
    beginResetModel();
    const auto middle = static_cast<std::ptrdiff_t>(groups.size());
    for (auto& group : added)
        groups.push_back(std::move(group));
    // Needs both halves sorted by the same order: the old groups are, and added follows the order
    // of paths.
    std::inplace_merge(groups.begin(), groups.begin() + middle, groups.end(), precedes);
    firstRows.resize(groups.size());
    changedFrom(0);
    // added still has its size here, though its pointers have been moved out.
    rows += static_cast<int>(added.size());
    endResetModel();
}

void HitsModel::keepOnly(const std::vector<std::string>& keep)
{
    const std::unordered_set<std::string> kept(keep.begin(), keep.end());
    const bool dropsAny = std::any_of(groups.begin(), groups.end(),
        [&](const std::unique_ptr<Group>& group) { return !kept.contains(group->path); });
    // A reset makes views lose their selection, so it is avoided when nothing would go.
    if (!dropsAny)
        return;
    beginResetModel();
    std::erase_if(groups, [&](const std::unique_ptr<Group>& group) { return !kept.contains(group->path); });
    firstRows.resize(groups.size());
    changedFrom(0);
    hits = 0;
    rows = 0;
    for (const auto& group : groups) {
        hits += group->hits;
        rows += 1 + static_cast<int>(group->rows.size());
    }
    endResetModel();
}

// A heading lies one row plus the previous group's rows after the previous heading: groups of 2, 3
// and 1 rows have theirs at 0, 3 and 7. Entries from counted on are stale until this loop has
// passed them, so firstRows is to be read only after a call here.
int HitsModel::headingRow(std::size_t group) const
{
    for (; counted <= group; ++counted) {
        const std::size_t before = counted - (counted > 0 ? 1 : 0);
        firstRows[counted] = counted == 0 ? 0 : firstRows[before] + 1 + static_cast<int>(groups[before]->rows.size());
    }
    return firstRows[group];
}

void HitsModel::addPart(const std::string& path, const HitsPart& part)
{
    const std::size_t index = groupOf(path);
    if (index == groups.size())
        return;
    Group& group = *groups[index];
    if (!part.rows.empty()) {
        // A file's first line needs no "--": its heading sets it apart.
        const bool first = group.rows.empty();
        // Counts the separators that the loop below will insert, as the view needs the exact
        // number beforehand. Three rows of which the first and third start a group make 4 rows in
        // an empty group and 5 in one that has rows. The two conditions must stay in step.
        const auto separated = std::count_if(part.rows.begin(), part.rows.end(), [](const HitsPart::Row& row) { return row.startsGroup; })
            - (first && part.rows.front().startsGroup ? 1 : 0);
        const int added = static_cast<int>(part.rows.size() + static_cast<std::size_t>(separated));
        const int firstRow = headingRow(index) + 1 + static_cast<int>(group.rows.size());
        beginInsertRows({}, firstRow, firstRow + added - 1);
        // Taken before the rows go in, so a separator ahead of the part's first line belongs to
        // this block too. Its offset and length are zero, which gives it an empty text.
        group.blocks.push_back({group.rows.size(), part.bytes, part.marks});
        HitsPart::Row separator{};
        separator.isSeparator = true;
        for (const HitsPart::Row& row : part.rows) {
            if (row.startsGroup && !group.rows.empty())
                group.rows.push_back(separator);
            group.rows.push_back(row);
            if (!row.isContext) {
                ++group.hits;
                ++hits;
            }
        }
        // This group's own heading stays where it is; only those after it move.
        changedFrom(index + 1);
        rows += added;
        endInsertRows();
    }
    if (part.fileDone) {
        group.done = true;
        group.unreadable = part.unreadable;
    }
    // The heading shows the count and whether the file could be opened, so it is repainted even
    // for a part without rows.
    const QModelIndex heading = createIndex(headingRow(index), 0);
    emit dataChanged(heading, heading);
}

std::size_t HitsModel::groupOfRow(int row) const
{
    // Brings all of firstRows up to date for the search; there must be at least one group. With
    // headings at 0, 3 and 7, row 5 finds the 7 and steps back to the group at 3.
    headingRow(groups.size() - 1);
    return static_cast<std::size_t>(std::upper_bound(firstRows.begin(), firstRows.end(), row) - firstRows.begin()) - 1;
}

// The view's path and text point into the group, so it is to be used up before the model changes.
HitsModel::RowView HitsModel::row(int row) const
{
    const std::size_t index = groupOfRow(row);
    const Group& group = *groups[index];
    const int within = row - headingRow(index);
    if (within == 0)
        return {Kind::Heading, &group.path, group.hits, group.done, group.unreadable, {}, {}, 0, false};
    const auto rowInGroup = static_cast<std::size_t>(within - 1);
    const HitsPart::Row& hit = group.rows[rowInGroup];
    // The last block that starts at or before the row holds it: with blocks starting at rows 0 and
    // 10, row 12 is in the second.
    const Block& block = *(std::upper_bound(group.blocks.begin(), group.blocks.end(), rowInGroup,
                               [](std::size_t wanted, const Block& candidate) { return wanted < candidate.firstRow; })
        - 1);
    const Kind kind = hit.isSeparator ? Kind::Separator : hit.isContext ? Kind::Context
                                                                        : Kind::Hit;
    RowView view{kind, &group.path, hit.number, true, false,
        std::string_view(block.bytes).substr(hit.offset, hit.length), {}, hit.keptFrom, hit.clippedEnd};
    for (std::uint32_t i = 0; i < hit.markCount; ++i)
        view.marks.emplace_back(block.marks[hit.firstMark + i]);
    return view;
}

// The second number is one past the file's last row.
std::pair<int, int> HitsModel::fileRows(int row) const
{
    const std::size_t index = groupOfRow(row);
    const int heading = headingRow(index);
    return {heading, heading + 1 + static_cast<int>(groups[index]->rows.size())};
}

QString HitsModel::copyText(const std::vector<int>& selectedRows) const
{
    QString text;
    // Held back until a line follows, so the copied text neither starts nor ends with "--", even
    // when the selection does.
    bool separated = false; // written before the next line only
    for (const int selected : selectedRows) {
        const RowView view = row(selected);
        if (view.kind == Kind::Heading)
            continue;
        if (view.kind == Kind::Separator) {
            separated = !text.isEmpty();
            continue;
        }
        if (separated)
            text += QStringLiteral("--\n");
        separated = false;
        const QChar separator = view.kind == Kind::Hit ? u':' : u'-';
        text += pathToText(*view.path) + separator + QString::number(view.number) + separator
            + HitText::plain(view.text) + u'\n';
    }
    return text;
}
