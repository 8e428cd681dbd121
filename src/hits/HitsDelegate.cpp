/*
 * Paints the rows of a HitsModel in layers: the style draws the background and selection, then a
 * heading or a numbered line goes on top. A line's bytes and byte marks are turned into characters
 * and columns by HitText, and its text is drawn as alternating plain and marked runs from left to
 * right. Rows of another model get the default painting.
 */
#include "hits/HitsDelegate.h"

#include "hits/HitText.h"
#include "hits/HitsModel.h"
#include "widgets/PathText.h"

#include <QApplication>
#include <QPainter>

namespace {

const QColor MarkColour(255, 230, 100);

void paintHeading(QPainter& painter, const QStyleOptionViewItem& option, const HitsModel::RowView& row,
    const QRect& area, const QColor& textColour)
{
    QFont bold = option.font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(textColour);
    QString heading = pathToText(*row.path) + QStringLiteral(" (%1)").arg(row.number);
    if (row.unreadable)
        heading += QStringLiteral(" - unable to open");
    // Eliding in the middle keeps the start of the path and, at the end, the count or the note on
    // opening. The metrics have to be those of the bold font, which is the one drawn.
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetrics(bold).elidedText(heading, Qt::ElideMiddle, area.width()));
}

// The line's text in area, each occurrence on the marked background.
void paintMarkedText(QPainter& painter, const QFontMetrics& metrics, const HitsModel::RowView& row,
    const QRect& area, const QColor& textColour)
{
    HitText shown = HitText::of(row.text, row.marks);
    QString text = shown.text;
    int shift = 0;
    // A line that does not fit starts a little before its first occurrence.
    if (row.keptFrom > 0 || metrics.horizontalAdvance(text) > area.width()) {
        const int first = shown.marks.empty() ? 0 : shown.marks.front().first;
        shift = std::max(0, first - HitsDelegate::LeadBefore);
        if (row.keptFrom > 0 || shift > 0) {
            // With the first occurrence at column 100, shift is 76 and the text becomes an
            // ellipsis and the line from column 76 on. The ellipsis takes a column of its own, so
            // shift goes down to 75 and the occurrence lands at 100 - 75 = 25. When shift was 0,
            // it ends at -1 and moves the marks right by one.
            text = QStringLiteral("\u2026") + text.mid(shift);
            shift -= 1;
        }
    }
    int x = area.left();
    int position = 0;
    // The runs share x, so they have to be drawn in text order; once x reaches the right edge the
    // rest are skipped.
    const auto drawRun = [&](int from, int to, bool marked) {
        if (to <= from || x >= area.right())
            return;
        const QString piece = text.mid(from, to - from);
        const int width = metrics.horizontalAdvance(piece);
        if (marked)
            painter.fillRect(QRect(x, area.top() + 1, width, area.height() - 2), MarkColour);
        painter.setPen(marked ? QColor(Qt::black) : textColour);
        painter.drawText(QRect(x, area.top(), area.right() - x, area.height()), Qt::AlignVCenter | Qt::TextSingleLine,
            piece);
        x += width;
    };
    for (const auto& [start, length] : shown.marks) {
        const int from = std::max(start - shift, 0);
        const int to = std::min<qsizetype>(start + length - shift, text.size());
        // Marks may overlap: after one over columns 2 to 6, one over 4 to 9 adds only 6 to 9, and
        // one that ends by 6 adds nothing. This relies on marks ordered by their start.
        if (to <= position)
            continue;
        drawRun(position, std::max(from, position), false);
        drawRun(std::max(from, position), to, true);
        position = to;
    }
    drawRun(position, static_cast<int>(text.size()), false);
}

// A hit's or a context line's number in the gutter, then its text.
void paintLine(QPainter& painter, const QStyleOptionViewItem& option, const HitsModel::RowView& row, QRect area,
    QColor textColour, bool selected)
{
    const QFontMetrics metrics(option.font);
    // Room for seven digits and the sign after them, with 8 pixels left free before the text.
    const int gutter = metrics.horizontalAdvance(QStringLiteral("00000000")) + 8;
    // A selected row keeps the highlight's text colour, since the dimmed one is meant for the
    // normal background.
    if (row.kind != HitsModel::Kind::Hit && !selected)
        textColour = option.palette.color(QPalette::Disabled, QPalette::Text);
    painter.setPen(textColour);
    painter.drawText(QRect(area.left(), area.top(), gutter - 8, area.height()), Qt::AlignVCenter | Qt::AlignRight,
        row.kind == HitsModel::Kind::Separator ? QStringLiteral("--")
                                               : QString::number(row.number) + (row.kind == HitsModel::Kind::Hit ? u':' : u'-'));
    if (row.kind == HitsModel::Kind::Separator)
        return;
    area.setLeft(area.left() + gutter);
    paintMarkedText(painter, metrics, row, area, textColour);
}

} // namespace

void HitsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const HitsModel*>(index.model());
    if (model == nullptr)
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption has filled in the model's display text; left there, the style would draw it
    // beneath the text painted below.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const HitsModel::RowView row = model->row(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QColor textColour = option.palette.color(textRole);
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    painter->save();
    if (row.kind == HitsModel::Kind::Heading)
        paintHeading(*painter, option, row, area, textColour);
    else
        paintLine(*painter, option, row, area, textColour, selected);
    painter->restore();
}
