#pragma once

#include <QTextBlockFormat>

#include <vector>

class QTextDocument;

// Keeps the ends of lines that an edit joins. Where text that holds line ends is removed, the
// document keeps the format of one of the blocks it joined, by rules of its own; the joined
// line must end as the last line it took in did, and go on with the line before it as the first
// one did (see BlockLineEnd, LinePieces). Made before an edit of the text between two positions
// and finished after it, in the same edit block so that one undo takes both back.
class LineJoin {
public:
    LineJoin(QTextDocument& document, int from, int to);
    // `position` is in the block the edit left where it joined blocks.
    void finish(int position);

private:
    QTextDocument& document;
    int firstBlock;
    int blockCount;
    std::vector<QTextBlockFormat> formats; // the blocks' from firstBlock on, before the edit
};
