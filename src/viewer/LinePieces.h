#pragma once

#include <QTextFormat>

class QTextBlock;

// A line longer than PieceLength characters is held as pieces of that length, one text block
// each, because the editor lays out a whole block again at every key typed into it: about 14 ms
// for 100,000 characters, 35 ms for 262,144 and 130 ms for a million. A block that carries
// ContinuesLine goes on with the line of the block before it: the break between them is no line
// end, is never written, and is skipped by search, copy, Home, End, Backspace, Delete and a
// triple click. The mark is a block format, so that undo brings it back with the break.
class LinePieces {
public:
    static constexpr qsizetype PieceLength = qsizetype(1) << 17;
    static constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

    static bool continuesLine(const QTextBlock& block);
};
