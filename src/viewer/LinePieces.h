#pragma once

#include <QTextFormat>

class QTextBlock;

// A line longer than PieceLength characters is held as pieces of that length, one text block
// each, shown one below the other, because the editor lays out a whole block again at every key
// typed into it (about 14 ms for 100,000 characters, 130 ms for a million) and paints every
// piece in view whole (about 30 ms for a million characters): with pieces of 65,536 a key in a
// line of any length answers within 40 ms, where pieces of 131,072 took 48 to 54 ms in a line of
// a million and pieces of 262,144 took 59 ms. A block that carries ContinuesLine goes on with the
// line of the block before it: the break between them is no line end, is never written, and is
// skipped by search, copy, Home, End, Backspace, Delete, overwrite, a triple click and the caret
// keys (see LongLineKeys); only the rows show it. The mark is a block format, so that undo
// brings it back with the break.
class LinePieces {
public:
    static constexpr qsizetype PieceLength = qsizetype(1) << 16;
    static constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

    static bool continuesLine(const QTextBlock& block);
};
