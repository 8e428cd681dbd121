#include "viewer/LongLineKeys.h"

#include "viewer/DocumentLines.h"
#include "viewer/LinePieces.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace {

QTextLine rowAt(const QTextBlock& block, int positionInBlock)
{
    if (block.layout()->lineCount() == 0)
        block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineForTextPosition(positionInBlock);
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

LongLineKeys::LongLineKeys(QPlainTextEdit& editor, bool grouped)
    : editor(editor)
    , grouped(grouped)
{
}

bool LongLineKeys::move(const QKeyEvent* event, std::optional<qreal>& caretX)
{
    QTextCursor caret = editor.textCursor();
    const bool down = event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::SelectNextLine);
    const bool up = event->matches(QKeySequence::MoveToPreviousLine) || event->matches(QKeySequence::SelectPreviousLine);
    const bool select = event->matches(QKeySequence::SelectNextLine) || event->matches(QKeySequence::SelectPreviousLine)
        || event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar)
        || event->matches(QKeySequence::SelectNextWord) || event->matches(QKeySequence::SelectPreviousWord);
    const auto mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (up || down)
        return moveVertically(caret, down, mode, caretX);
    return moveAcrossBreak(caret, event, mode);
}

bool LongLineKeys::inPieces(int position) const
{
    const DocumentLines lines(*editor.document(), grouped);
    const QTextDocument& document = *editor.document();
    return document.findBlock(lines.lineStart(position)) != document.findBlock(lines.lineEnd(position));
}

// The breaks between pieces take a position each.
int LongLineKeys::columnOf(int position) const
{
    const QTextDocument& document = *editor.document();
    const int start = DocumentLines(document, grouped).lineStart(position);
    return position - start - (document.findBlock(position).blockNumber() - document.findBlock(start).blockNumber());
}

int LongLineKeys::positionAtColumn(int lineStart, int column) const
{
    const QTextDocument& document = *editor.document();
    const int end = DocumentLines(document, grouped).lineEnd(lineStart);
    int at = lineStart;
    for (QTextBlock block = document.findBlock(lineStart); block.isValid(); block = block.next()) {
        const int pieceEnd = std::min(end, block.position() + block.length() - 1);
        if (at + column <= pieceEnd || pieceEnd == end)
            return std::min(at + column, end);
        column -= pieceEnd - at;
        at = pieceEnd + 1;
    }
    return end;
}

// Rows start at the document's margin.
qreal LongLineKeys::advance() const
{
    return QFontMetricsF(editor.font()).horizontalAdvance(QLatin1Char(' '));
}

qreal LongLineKeys::xOf(const QTextCursor& caret) const
{
    if (inPieces(caret.position()))
        return editor.document()->documentMargin() + columnOf(caret.position()) * advance();
    if (caret.verticalMovementX() >= 0)
        return caret.verticalMovementX();
    return rowAt(caret.block(), caret.positionInBlock()).cursorToX(caret.positionInBlock());
}

bool LongLineKeys::moveVertically(QTextCursor& caret, bool down, QTextCursor::MoveMode mode, std::optional<qreal>& caretX)
{
    const QTextDocument& document = *editor.document();
    const DocumentLines lines(document, grouped);
    const int position = caret.position();
    const int start = lines.lineStart(position);
    const int end = lines.lineEnd(position);
    const bool pieces = inPieces(position);
    if (!pieces) {
        // A line that holds U+2028 as a character has rows of its own, which the editor goes by.
        const QTextBlock block = caret.block();
        const QTextLine row = rowAt(block, caret.positionInBlock());
        const int rowStart = block.position() + row.textStart();
        if (down ? rowStart + row.textLength() < end : rowStart > start)
            return false;
    }
    // Beyond the first line and the last, a bare editor goes to their ends.
    const bool beyond = down ? end >= document.characterCount() - 1 : start == 0;
    const int target = beyond ? -1 : down ? end + 1 : lines.lineStart(start - 1);
    if (!pieces && (beyond || !inPieces(target)))
        return false;
    const qreal x = caretX.value_or(xOf(caret));
    int to = 0;
    if (beyond) {
        to = down ? end : start;
    } else if (inPieces(target)) {
        to = positionAtColumn(target, std::max(0, qRound((x - document.documentMargin()) / advance())));
    } else {
        // Up goes to the last row of the line above.
        const QTextBlock block = document.findBlock(down ? target : lines.lineEnd(target));
        to = block.position() + rowAt(block, (down ? target : lines.lineEnd(target)) - block.position()).xToCursor(x);
    }
    caret.setPosition(to, mode);
    if (!inPieces(to))
        caret.setVerticalMovementX(qRound(x));
    editor.setTextCursor(caret);
    caretX = x;
    return true;
}

bool LongLineKeys::moveAcrossBreak(QTextCursor& caret, const QKeyEvent* event, QTextCursor::MoveMode mode)
{
    QTextCursor::MoveOperation step;
    if (event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar))
        step = QTextCursor::Right;
    else if (event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar))
        step = QTextCursor::Left;
    else if (event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord))
        step = QTextCursor::NextWord;
    else if (event->matches(QKeySequence::MoveToPreviousWord) || event->matches(QKeySequence::SelectPreviousWord))
        step = QTextCursor::PreviousWord;
    else
        return false;
    const QTextDocument& document = *editor.document();
    const int from = caret.position();
    QTextCursor moved = caret;
    moved.movePosition(step, mode);
    const int to = moved.position();
    const bool forward = step == QTextCursor::Right || step == QTextCursor::NextWord;
    // The break's two sides are one place of the line: the end of a piece, and the start of the next.
    const QTextBlock block = document.findBlock(to);
    const bool atPieceEnd = to == block.position() + block.length() - 1 && block.next().isValid()
        && LinePieces::continuesLine(block.next());
    const bool atPieceStart = to == block.position() && LinePieces::continuesLine(block);
    const bool stood = (forward && atPieceStart && from == to - 1) || (!forward && atPieceEnd && from == to + 1);
    bool inWord = false;
    if (step == QTextCursor::NextWord && atPieceEnd)
        inWord = isWordCharacter(document.characterAt(to - 1)) || !isWordCharacter(document.characterAt(to + 1));
    if (step == QTextCursor::PreviousWord && atPieceStart)
        inWord = !(isWordCharacter(document.characterAt(to)) && !isWordCharacter(document.characterAt(to - 2)));
    if (!stood && !inWord)
        return false;
    if (inWord)
        moved.setPosition(forward ? to + 1 : to - 1, mode);
    moved.movePosition(step, mode);
    editor.setTextCursor(moved);
    return true;
}
