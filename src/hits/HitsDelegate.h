#pragma once

#include <QStyledItemDelegate>

// Paints a row of the Hits window: a heading in bold, a hit's line number in a gutter and its
// text with every occurrence on a marked background, context dimmed. A line longer than the
// view shows a window around its first occurrence.
class HitsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Characters shown before the first occurrence of a line that does not fit.
    static constexpr int LeadBefore = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
