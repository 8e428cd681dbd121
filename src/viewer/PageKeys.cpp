/*
 * Moves the caret by a page in three steps: walk rows from the top one until a page is filled,
 * scroll to the row found, then step the caret until it is at its old height again. Heights are
 * summed from row to row, with rows above the start counted as negative. The top row is taken
 * once, at construction, so an object serves one key: after a scroll it no longer tells where the
 * window is.
 */
#include "viewer/PageKeys.h"

#include "viewer/EditorLayout.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

PageKeys::PageKeys(QPlainTextEdit& editor, const QTextBlock& topBlock, int topLine)
    : editor(editor)
    , top{topBlock, std::max(0, std::min(topLine, EditorLayout::laidOut(topBlock)->lineCount() - 1))}
{
}

// After the last row this gives an invalid block, so callers test isLast or the block first.
PageKeys::Row PageKeys::next(const Row& row) const
{
    if (row.line + 1 < EditorLayout::laidOut(row.block)->lineCount())
        return {row.block, row.line + 1};
    return {row.block.next(), 0};
}

// Not to be called on the first row, which has no block before it to lay out.
PageKeys::Row PageKeys::previous(const Row& row) const
{
    if (row.line > 0)
        return {row.block, row.line - 1};
    const QTextBlock block = row.block.previous();
    return {block, EditorLayout::laidOut(block)->lineCount() - 1};
}

bool PageKeys::isFirst(const Row& row) const
{
    return row.line == 0 && !row.block.previous().isValid();
}

bool PageKeys::isLast(const Row& row) const
{
    return !row.block.next().isValid() && row.line + 1 >= EditorLayout::laidOut(row.block)->lineCount();
}

// As high as the row would be as a block of its own: the last one takes the document's margin.
qreal PageKeys::height(const Row& row) const
{
    const qreal line = EditorLayout::laidOut(row.block)->lineAt(row.line).height();
    return isLast(row) ? line + editor.document()->documentMargin() : line;
}

PageKeys::Row PageKeys::rowOf(const QTextCursor& caret) const
{
    const QTextBlock block = caret.block();
    const QTextLine line = EditorLayout::laidOut(block)->lineForTextPosition(caret.positionInBlock());
    return {block, line.isValid() ? line.lineNumber() : 0};
}

qreal PageKeys::yFrom(const Row& from, const Row& row) const
{
    // The direction has to be known first, since a walk the wrong way would never meet the row.
    // With rows 20 high, two rows down gives 40 and two rows up gives -40.
    const bool below = row.block.blockNumber() > from.block.blockNumber()
        || (row.block == from.block && row.line >= from.line);
    qreal y = 0;
    if (below) {
        for (Row at = from; at != row && at.block.isValid(); at = next(at))
            y += height(at);
    } else {
        for (Row at = from; at != row && !isFirst(at);) {
            at = previous(at);
            y -= height(at);
        }
    }
    return y;
}

// Where the window starts in the top row: above the first, by the document's margin.
qreal PageKeys::offsetAt(const Row& row) const
{
    return isFirst(row) ? -editor.document()->documentMargin() : 0;
}

// The editor shows no row below its last page's top.
PageKeys::Row PageKeys::scrollTo(const Row& row)
{
    QScrollBar* bar = editor.verticalScrollBar();
    const int value = std::min(row.block.firstLineNumber() + row.line, bar->maximum());
    bar->setValue(value);
    const QTextBlock block = editor.document()->findBlockByLineNumber(value);
    return {block, value - block.firstLineNumber()};
}

bool PageKeys::isPageKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage)
        || event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage);
}

// A key that is not a Page Down is taken as Page Up, so isPageKey has to be asked first.
void PageKeys::move(const QKeyEvent* event, std::optional<qreal>& caretY)
{
    const bool select = event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage);
    const bool down = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
    QTextCursor caret = editor.textCursor();
    // Heights in the window count from its upper edge: with a margin of 4 above the first row and
    // rows 20 high, the third row is at 40 + 4 = 44.
    const qreal y = caretY.value_or(yFrom(top, rowOf(caret)) - offsetAt(top));
    if (down)
        pageDown(caret, select, y);
    else
        pageUp(caret, select, y);
    editor.setTextCursor(caret);
    // The page moves change only their own copy of the height, so a stop at either end of the text
    // does not lose the one kept.
    caretY = y;
}

void PageKeys::pageDown(QTextCursor& caret, bool select, qreal caretY)
{
    const qreal bottom = editor.viewport()->height() + offsetAt(top);
    Row row = top;
    qreal y = 0;
    bool atEnd = false;
    // Stops at the first row that does not fit whole, which becomes the new top. With rows 20 high
    // and 110 to fill, five fit and the sixth, cut off at the bottom, is next.
    while (y + height(row) <= bottom) {
        if (isLast(row)) {
            atEnd = true;
            caretY = bottom; // to the last line
            break;
        }
        y += height(row);
        row = next(row);
    }
    const Row shown = atEnd ? top : scrollTo(row);
    caretY += offsetAt(shown);
    const auto mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // The step comes before the measuring, so the caret goes down at least one row where there is
    // one.
    while (caret.movePosition(QTextCursor::Down, mode) && yFrom(shown, rowOf(caret)) < caretY) {
    }
}

void PageKeys::pageUp(QTextCursor& caret, bool select, qreal caretY)
{
    const qreal pageTop = offsetAt(top) - editor.viewport()->height();
    Row row = top;
    qreal y = 0;
    while (y >= pageTop) {
        if (isFirst(row)) {
            // Only a page that already starts at the first row sends the caret there; otherwise
            // the caret keeps its height.
            if (isFirst(top))
                caretY = 0; // to the first line
            break;
        }
        row = previous(row);
        y -= height(row);
    }
    // The row that went past the page's top is not shown whole.
    if (y < pageTop && !isLast(row) && next(row) != top)
        row = next(row);
    const Row shown = scrollTo(row);
    caretY += offsetAt(shown);
    caret.setVisualNavigation(true);
    const auto mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // Mirrors pageDown: the caret stops at the first row no lower than the height sought, or at
    // the top of the text.
    while (caret.movePosition(QTextCursor::Up, mode) && yFrom(shown, rowOf(caret)) > caretY) {
    }
}
