#pragma once

#include <vector>

class QTextDocument;

// A position's line and column as the file has them (from 1), whatever blocks the document
// groups lines into or cuts long lines into (see BlockBuilder, LinePieces). The lines before
// each block are counted once and kept, and after a change counted again only from the block
// changed on, as far as asked: a caret moved, or a key typed, counts a few blocks at most.
// Qt's count of a block's rows cannot stand in: it is one for every block not laid out yet.
class CaretPlace {
public:
    struct LineColumn {
        int line = 1;
        int column = 1; // characters of the line before it, a tab as one, plus one
    };

    // groupsLines when the blocks' U+2028 are line ends.
    void setDocument(const QTextDocument& document, bool groupsLines);
    // The document changed at `position`.
    void changedAt(int position);
    LineColumn of(int position);
    // The file's lines: the last one's number.
    int lineCount();
    // Where the file's line (from 1) starts; -1 past the last line.
    int lineStart(int line);

private:
    // The lines that start before the block.
    int linesBefore(int blockNumber);
    // Counts the lines of the next block not counted yet; false past the last.
    bool countNextBlock();

    const QTextDocument* document = nullptr;
    bool groupsLines = false;
    std::vector<int> startsBefore{0}; // for each block counted, and the one after
};
