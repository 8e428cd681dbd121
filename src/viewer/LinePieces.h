#pragma once

#include <QTextFormat>

class QTextBlock;

// A line longer than PieceLength characters is shown as pieces of that length, one text block
// each, because the editor lays out a whole block again at every key typed into it. A block that
// carries ContinuesLine goes on with the line of the block before it: the break between them is
// no line end, is never written, and is skipped by search and by copy. The mark is a block
// format, so that undo brings it back with the break.
class LinePieces {
public:
    static constexpr qsizetype PieceLength = 4096;
    static constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

    static bool continuesLine(const QTextBlock& block);
    static void markContinuing(QTextBlock& block);
};
