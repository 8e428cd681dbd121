#pragma once

#include "widgets/TextFileCodec.h"

#include <QString>
#include <QTextFormat>

#include <vector>

class QTextBlock;
class QTextDocument;

// A line longer than PieceLength characters is shown as pieces of that length, one text block
// each, because the editor lays out a whole block again at every key typed into it. A block that
// carries ContinuesLine goes on with the line of the block before it: the break between them is
// no line end, is never written, and is skipped by search and by copy. The mark is a block
// format, so that undo brings it back with the break.
class LinePieces {
public:
    static constexpr qsizetype PieceLength = 4096;
    static constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

    struct Split {
        QString text;               // the lines as the document holds them
        std::vector<int> breaks;    // document positions of the breaks between pieces
        std::vector<LineEnd> blockEnds; // the line end after each block, when the file mixes them
    };
    // `joined` holds lines joined by U+2029; `lineEnds` the end of each but the last line.
    static Split split(const QString& joined, const std::vector<LineEnd>& lineEnds, bool keepLineEnds);

    static bool continuesLine(const QTextBlock& block);
    // Marks the blocks after the given breaks (positions in the document).
    static void markBreaks(QTextDocument& document, const std::vector<int>& breaks, qsizetype from, qsizetype to);
};
