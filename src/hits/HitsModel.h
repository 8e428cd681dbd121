#pragma once

#include "hits/HitsPart.h"

#include <QAbstractListModel>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The Hits window's rows: per file a heading (its path and count), then a row per hit or line
// of context. Rows are small records over each file's kept bytes, so that a million of them
// stay cheap; the text is decoded only for the rows painted.
class HitsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind {
        Heading,
        Hit,
        Context,
        Separator // "--" between groups of lines that do not touch
    };

    // What a row shows; the marks are in the kept text's bytes.
    struct RowView {
        Kind kind;
        const std::string* path;
        std::uint64_t number; // the line's, or the heading's count of hits
        bool done;            // a heading whose file has been read to its end
        bool unreadable;
        std::string_view text;
        std::vector<std::pair<std::size_t, std::size_t>> marks;
        std::uint32_t keptFrom;
        bool clippedEnd;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void clear();
    // Files' headings in the result list's order among those there; paths is in that order.
    void addFiles(const std::vector<std::string>& paths);
    bool hasFile(const std::string& path) const;
    // Drops the files not in keep.
    void keepOnly(const std::vector<std::string>& keep);
    void addPart(const std::string& path, const HitsPart& part);

    RowView row(int row) const;
    // The rows of the file whose heading or line row is: from its heading to the next one.
    std::pair<int, int> fileRows(int row) const;
    std::uint64_t hitCount() const { return hits; }
    int fileCount() const { return static_cast<int>(groups.size()); }
    // The rows as "PATH:LINE:TEXT" lines ("PATH-LINE-TEXT" for context) and "--" between
    // groups, headings left out.
    QString copyText(const std::vector<int>& rows) const;

private:
    // A part's bytes and marks as they came, so that a file of millions of rows never
    // moves what it holds as it grows; rows refer into their part's block.
    struct Block {
        std::size_t firstRow; // in the group
        std::string bytes;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> marks;
    };
    struct Group {
        std::string path;
        std::uint64_t hits = 0;
        bool done = false;
        bool unreadable = false;
        std::vector<Block> blocks;
        std::deque<HitsPart::Row> rows;
    };

    std::size_t groupOfRow(int row) const;
    std::size_t groupOf(const std::string& path) const; // groups.size() when absent
    // The heading rows are counted again only up to where they are asked for, so that parts
    // arriving in order cost what they add, not the length of the list.
    int headingRow(std::size_t group) const;
    void changedFrom(std::size_t group) { counted = std::min(counted, group); }

    std::vector<std::unique_ptr<Group>> groups; // in the result list's order
    mutable std::vector<int> firstRows;         // each group's heading row, up to counted
    mutable std::size_t counted = 0;
    int rows = 0;
    std::uint64_t hits = 0;
};
