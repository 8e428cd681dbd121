/*
 * Takes over the caret keys whose move in the editor would treat a piece or a shared block as a
 * line. For Up and Down the vertical move alone decides; for other keys the step over a break is
 * tried first, then the move by words. An answer of true means the key is dealt with, and false
 * leaves it to the editor. The moves work on a copy of the editor's cursor, so a new place takes
 * effect only once it is handed back with setTextCursor.
 */
#include "viewer/LongLineKeys.h"

#include "viewer/DocumentLines.h"
#include "viewer/EditorLayout.h"
#include "viewer/LinePieces.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace {

QTextLine rowAt(const QTextBlock& block, int positionInBlock)
{
    return EditorLayout::laidOut(block)->lineForTextPosition(positionInBlock);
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
    return moveAcrossBreak(caret, event, mode) || moveByWord(caret, event, mode);
}

// A line whose start and end lie in different blocks is held in pieces; a line within one block,
// shared or not, is not.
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
    // With a line from 0 and its first break at 65,536, positions 65,536 and 65,537 both give
    // column 65,536: the second lies one block further on, which takes off the break.
    return position - start - (document.findBlock(position).blockNumber() - document.findBlock(start).blockNumber());
}

// The reverse of columnOf. A column that falls on a break gives the end of the piece before it,
// and one past the line's length gives the line's end.
int LongLineKeys::positionAtColumn(int lineStart, int column) const
{
    const QTextDocument& document = *editor.document();
    const int end = DocumentLines(document, grouped).lineEnd(lineStart);
    int at = lineStart;
    for (QTextBlock block = document.findBlock(lineStart); block.isValid(); block = block.next()) {
        const int pieceEnd = std::min(end, block.position() + block.length() - 1);
        if (at + column <= pieceEnd || pieceEnd == end)
            return std::min(at + column, end);
        // From 0, column 65,540 lies past the first piece's end at 65,536, so 4 columns are left
        // and the walk goes on at 65,537, which gives position 65,541.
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

// In pieces the distance is counted, not measured, by the same rule that moveVertically uses to
// turn it back into a column. Elsewhere a distance the cursor already keeps goes before its
// present place, since a short line may have pulled the caret left; a negative value means that
// none is kept.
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
        // More rows of the same line lie in the way of the move, so the key stays within the line
        // and is the editor's.
        if (down ? rowStart + row.textLength() < end : rowStart > start)
            return false;
    }
    // Above the first line and below the last, a bare editor's caret stays.
    const bool beyond = down ? end >= document.characterCount() - 1 : start == 0;
    // In pieces the key is used up with the caret left where it is, since the editor would go to
    // another piece of the same line.
    if (beyond)
        return pieces;
    // One past a line's end is the start of the next line, and one before its start is the end of
    // the line above.
    const int target = down ? end + 1 : lines.lineStart(start - 1);
    if (!pieces && !inPieces(target))
        return false;
    const qreal x = caretX.value_or(xOf(caret));
    int to = 0;
    if (inPieces(target)) {
        // With a margin of 4 and a space 8 wide, x = 84 gives column 10. An x left of the margin
        // gives column 0.
        to = positionAtColumn(target, std::max(0, qRound((x - document.documentMargin()) / advance())));
    } else {
        // Up goes to the last row of the line above.
        const int rowPosition = down ? target : lines.lineEnd(target);
        const QTextBlock block = document.findBlock(rowPosition);
        to = block.position() + rowAt(block, rowPosition - block.position()).xToCursor(x);
    }
    caret.setPosition(to, mode);
    // This comes after setPosition, which does not keep the old distance, so that an Up or Down
    // left to the editor goes on from the same x.
    if (!inPieces(to))
        caret.setVerticalMovementX(qRound(x));
    editor.setTextCursor(caret);
    // The distance aimed at is kept, not the one reached, so a short line or the rounding to a
    // column does not shift the caret on the next key.
    caretX = x;
    return true;
}

// The break's two sides are one place of the line: the end of a piece, and the start of the next.
bool LongLineKeys::isPieceEnd(int position) const
{
    const QTextBlock block = editor.document()->findBlock(position);
    // A block's length counts its separator, so the last caret position in it is one less than its
    // end.
    return position == block.position() + block.length() - 1 && block.next().isValid() && LinePieces::continuesLine(block.next());
}

bool LongLineKeys::isPieceStart(int position) const
{
    const QTextBlock block = editor.document()->findBlock(position);
    return position == block.position() && LinePieces::continuesLine(block);
}

bool LongLineKeys::moveAcrossBreak(QTextCursor& caret, const QKeyEvent* event, QTextCursor::MoveMode mode)
{
    const bool right = event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar);
    const bool left = event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar);
    if (!left && !right)
        return false;
    const int from = caret.position();
    if (right ? !isPieceEnd(from) : !isPieceStart(from))
        return false;
    // One step crosses the break and the other the character beyond it: with a break at 65,536,
    // Right goes from 65,536 to 65,538 and Left from 65,537 to 65,535.
    caret.movePosition(right ? QTextCursor::Right : QTextCursor::Left, mode, 2);
    editor.setTextCursor(caret);
    return true;
}

// A bare editor's word keys stop at the ends of the line, as they do at the end of a block, and
// go on through the breaks between its pieces.
bool LongLineKeys::moveByWord(QTextCursor& caret, const QKeyEvent* event, QTextCursor::MoveMode mode)
{
    const bool forward = event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord);
    const bool backward = event->matches(QKeySequence::MoveToPreviousWord) || event->matches(QKeySequence::SelectPreviousWord);
    if (!forward && !backward)
        return false;
    const QTextDocument& document = *editor.document();
    const DocumentLines lines(document, grouped);
    const int from = caret.position();
    const int start = lines.lineStart(from);
    const int end = lines.lineEnd(from);
    const QTextCursor::MoveOperation step = forward ? QTextCursor::NextWord : QTextCursor::PreviousWord;
    // The step is tried on a copy, so that the caret and its anchor are untouched if the editor is
    // to make the move.
    QTextCursor moved = caret;
    moved.movePosition(step, mode);
    const int byEditor = moved.position();
    int to = byEditor;
    if (forward && from == end) {
        to = lines.afterLineEnd(from);
    } else if (backward && from == start) {
        // The end of the line above, or 0 where there is none.
        to = std::max(0, start - 1);
    } else {
        for (int pieces = 0; pieces < 2 && (forward ? isPieceEnd(to) : isPieceStart(to)); ++pieces) {
            // Where the break falls inside a word, or before spaces, the word goes on.
            const QChar before = document.characterAt(forward ? to - 1 : to - 2);
            // The break itself takes the position between the two characters. With a break at 100,
            // forward has `to` at 100 and backward at 101, and both look at 99 and 101.
            const QChar after = document.characterAt(forward ? to + 1 : to);
            const bool wordStartsThere = isWordCharacter(after) && !isWordCharacter(before);
            const bool stoodStill = forward ? from == to - 1 : from == to + 1;
            if (wordStartsThere && !stoodStill)
                break;
            // The word step is made again from the far side of the break, because by itself it
            // stops at a block's end.
            moved.setPosition(forward ? to + 1 : to - 1, mode);
            moved.movePosition(step, mode);
            to = moved.position();
        }
        // In a shared block the step may run past a line separator, which is no block end, so the
        // result is held within the line.
        to = forward ? std::min(to, end) : std::max(to, start);
    }
    if (to == byEditor)
        return false;
    caret.setPosition(to, mode);
    editor.setTextCursor(caret);
    return true;
}
