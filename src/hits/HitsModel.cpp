#include "hits/HitsModel.h"

#include "engine/ResultOrder.h"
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
    return QString::number(view.number) + (view.kind == Kind::Hit ? u':' : u'-')
        + HitText::of(view.text, view.marks).text;
}

void HitsModel::clear()
{
    beginResetModel();
    groups.clear();
    firstRows.clear();
    rows = 0;
    hits = 0;
    endResetModel();
}

std::size_t HitsModel::groupOf(const std::string& path) const
{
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

void HitsModel::addFile(const std::string& path)
{
    if (hasFile(path))
        return;
    const auto at = std::lower_bound(groups.begin(), groups.end(), path,
        [](const std::unique_ptr<Group>& group, const std::string& wanted) { return resultPrecedes(group->path, wanted); });
    const auto index = static_cast<std::size_t>(at - groups.begin());
    const int row = index < groups.size() ? firstRows[index] : rows;
    beginInsertRows({}, row, row);
    auto group = std::make_unique<Group>();
    group->path = path;
    groups.insert(at, std::move(group));
    firstRows.insert(firstRows.begin() + static_cast<std::ptrdiff_t>(index), row);
    ++rows;
    renumberFrom(index + 1);
    endInsertRows();
}

void HitsModel::keepOnly(const std::vector<std::string>& keep)
{
    const std::unordered_set<std::string> kept(keep.begin(), keep.end());
    const bool dropsAny = std::any_of(groups.begin(), groups.end(),
        [&](const std::unique_ptr<Group>& group) { return !kept.contains(group->path); });
    if (!dropsAny)
        return;
    beginResetModel();
    std::erase_if(groups, [&](const std::unique_ptr<Group>& group) { return !kept.contains(group->path); });
    firstRows.assign(groups.size(), 0);
    hits = 0;
    for (const auto& group : groups)
        hits += group->hits;
    renumberFrom(0);
    endResetModel();
}

void HitsModel::renumberFrom(std::size_t group)
{
    int row = group == 0 ? 0 : firstRows[group - 1] + 1 + static_cast<int>(groups[group - 1]->rows.size());
    for (std::size_t i = group; i < groups.size(); ++i) {
        firstRows[i] = row;
        row += 1 + static_cast<int>(groups[i]->rows.size());
    }
    rows = row;
}

void HitsModel::addPart(const std::string& path, const HitsPart& part)
{
    const std::size_t index = groupOf(path);
    if (index == groups.size())
        return;
    Group& group = *groups[index];
    if (!part.rows.empty()) {
        const int first = firstRows[index] + 1 + static_cast<int>(group.rows.size());
        beginInsertRows({}, first, first + static_cast<int>(part.rows.size()) - 1);
        const auto byteBase = static_cast<std::uint32_t>(group.bytes.size());
        const auto markBase = static_cast<std::uint32_t>(group.marks.size());
        group.bytes += part.bytes;
        group.marks.insert(group.marks.end(), part.marks.begin(), part.marks.end());
        for (HitsPart::Row row : part.rows) {
            row.offset += byteBase;
            row.firstMark += markBase;
            group.rows.push_back(row);
            if (!row.isContext) {
                ++group.hits;
                ++hits;
            }
        }
        renumberFrom(index + 1);
        if (index + 1 == groups.size())
            rows = firstRows[index] + 1 + static_cast<int>(group.rows.size());
        endInsertRows();
    }
    if (part.fileDone) {
        group.done = true;
        group.unreadable = part.unreadable;
    }
    const QModelIndex heading = createIndex(firstRows[index], 0);
    emit dataChanged(heading, heading);
}

std::size_t HitsModel::groupOfRow(int row) const
{
    return static_cast<std::size_t>(std::upper_bound(firstRows.begin(), firstRows.end(), row) - firstRows.begin()) - 1;
}

HitsModel::RowView HitsModel::row(int row) const
{
    const std::size_t index = groupOfRow(row);
    const Group& group = *groups[index];
    const int within = row - firstRows[index];
    if (within == 0)
        return {Kind::Heading, &group.path, group.hits, group.done, group.unreadable, {}, {}, 0, false};
    const HitsPart::Row& hit = group.rows[static_cast<std::size_t>(within - 1)];
    RowView view{hit.isContext ? Kind::Context : Kind::Hit, &group.path, hit.number, true, false,
        std::string_view(group.bytes).substr(hit.offset, hit.length), {}, hit.keptFrom, hit.clippedEnd};
    for (std::uint32_t i = 0; i < hit.markCount; ++i)
        view.marks.emplace_back(group.marks[hit.firstMark + i]);
    return view;
}

QString HitsModel::copyText(const std::vector<int>& selectedRows) const
{
    QString text;
    for (const int selected : selectedRows) {
        const RowView view = row(selected);
        if (view.kind == Kind::Heading)
            continue;
        const QChar separator = view.kind == Kind::Hit ? u':' : u'-';
        text += pathToText(*view.path) + separator + QString::number(view.number) + separator
            + HitText::plain(view.text) + u'\n';
    }
    return text;
}
