#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

// The result list: found paths as the file system spells them (bytes, not necessarily UTF-8),
// kept in result order. Found paths are collected and merged in one step, because inserting
// one row per event-loop turn would stall the window on a large result.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr const char* Placeholder = "<none>";

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Found files drag out as files (a URI list) and as their paths.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    void clear();
    void addPlaceholder();
    void addFound(std::string path);
    // Sorts the paths added since the last call in among those waiting to be merged, so that
    // no merge has a whole tenth of a second's worth of paths to sort at once.
    void sortPending();
    // True when there was something to merge.
    bool mergePending();
    // Takes out every entry whose row is marked, in one pass: removing rows one at a time would
    // cost the length of the list for each.
    void removeMarked(const std::vector<bool>& marked);

    int count() const { return static_cast<int>(entries.size()); }
    const std::string& entry(int row) const { return entries[static_cast<std::size_t>(row)]; }
    const std::vector<std::string>& paths() const { return entries; }
    QString displayText(int row) const;

private:
    std::vector<std::string> entries;
    std::vector<std::string> pending;
    std::size_t sortedPending = 0; // the start of pending that is in result order
};
