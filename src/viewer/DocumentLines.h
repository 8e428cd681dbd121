#pragma once

class QTextDocument;

// The lines of the editor's document as the file has them: short lines may share a block,
// joined by U+2028 (see BlockBuilder), and a long line goes on in the blocks that continue it
// (see LinePieces). Positions are the document's.
class DocumentLines {
public:
    DocumentLines(const QTextDocument& document, bool grouped);

    // Where the line that holds `position` starts, and where its text ends, before its line end.
    int lineStart(int position) const;
    int lineEnd(int position) const;
    // After the line's end: where the next line starts, or the end of the text after the last.
    int afterLineEnd(int position) const;

private:
    const QTextDocument& document;
    bool grouped;
};
