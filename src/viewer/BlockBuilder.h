#pragma once

#include "text/TextFileCodec.h"

#include <QString>

#include <vector>

// Turns a file's text, a part at a time, into the text of the document's blocks. A block ends
// at a line end once it holds GroupLength characters, and in the middle of a line when it holds
// LinePieces::PieceLength; the lines before the end of a block are joined by U+2028, which the
// editor shows as line ends. Filling a document costs about 3 µs a block, so a file of millions
// of short lines fills in a tenth of the time and takes half the memory this way, while a key
// typed still lays out no more than a piece.
class BlockBuilder {
public:
    static constexpr qsizetype GroupLength = 2048;

    struct EndedBlock {
        int lines = 1;
        LineEnd end = LineEnd::None; // the line end after the block; None inside a line
        bool nextContinuesLine = false;
    };
    struct Part {
        QString text;                        // to add at the document's end: it goes on with its last block
        std::vector<EndedBlock> endedBlocks; // one per U+2029 in the text, and the last block at the end
    };

    // Without grouping, every line end ends a block: for files that mix their line ends (each
    // block keeps its own) or hold U+2028 as a character.
    BlockBuilder(bool groupsLines, bool hasCarriageReturns);

    // `text` holds the part's lines with their line ends as the file has them; a part never ends
    // between a CR and its LF.
    Part add(QStringView text, bool isLast);

private:
    void appendInLine(Part& part, QStringView characters);
    void endLine(Part& part, LineEnd end);
    void endBlock(Part& part, LineEnd end, bool nextContinuesLine);
    qsizetype nextLineEnd(QStringView text, qsizetype from) const;

    bool groupsLines;
    bool hasCarriageReturns;
    qsizetype blockLength = 0;
    int blockLines = 1;
};
