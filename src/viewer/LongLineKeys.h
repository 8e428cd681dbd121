#pragma once

#include <QTextCursor>

#include <optional>

class QKeyEvent;
class QPlainTextEdit;

// The caret keys where a line is not a block, as in a bare editor of one block per line. In and
// into a line held in pieces (see LinePieces): Left and Right step over the break between two
// pieces, which is no character, Ctrl with them goes by the words of the whole line, and Up and
// Down go to the line above or below, not to another piece, keeping the caret's distance from
// the line's start; in a line of pieces it is counted as so many characters of the font's width,
// since laying out every piece to measure it would take a tenth of a second in a line of a
// million. In lines that share a block (see BlockBuilder) the word keys stop at a line's ends,
// as at a block's.
class LongLineKeys {
public:
    LongLineKeys(QPlainTextEdit& editor, bool grouped);

    // False for any other key, or where the editor's own move is the bare editor's. `caretX` is the distance
    // that Up and Down keep while no other command moves the caret.
    bool move(const QKeyEvent* event, std::optional<qreal>& caretX);

private:
    bool moveVertically(QTextCursor& caret, bool down, QTextCursor::MoveMode mode, std::optional<qreal>& caretX);
    bool moveAcrossBreak(QTextCursor& caret, const QKeyEvent* event, QTextCursor::MoveMode mode);
    bool moveByWord(QTextCursor& caret, const QKeyEvent* event, QTextCursor::MoveMode mode);
    bool isPieceEnd(int position) const;
    bool isPieceStart(int position) const;
    bool inPieces(int position) const;
    int columnOf(int position) const;
    int positionAtColumn(int lineStart, int column) const;
    qreal advance() const;
    qreal xOf(const QTextCursor& caret) const;

    QPlainTextEdit& editor;
    bool grouped;
};
