#pragma once

#include "widgets/TextFileCodec.h"

#include <QString>

#include <vector>

class QTextDocument;

// Fills a text document shown by the editor with the rest of a long text, one part at a time,
// so that the file is shown as soon as its first part is in. The document must hold exactly the
// text's start (see firstPartEnd) and must not change otherwise until the loader is done.
class DocumentLoader {
public:
    static constexpr std::size_t LinesPerPart = 20000;

    // The end of the first part: where the break after its last line stands.
    static qsizetype firstPartEnd(const QString& text);

    DocumentLoader(QTextDocument& document, QString text, std::vector<LineEnd> blockEnds,
        std::vector<int> pieceBreaks, qsizetype loadedEnd);

    bool isDone() const { return loadedEnd >= text.size(); }
    // The position up to which the document holds the text.
    qsizetype loaded() const { return loadedEnd; }
    double fractionDone() const { return text.isEmpty() ? 1.0 : double(loadedEnd) / double(text.size()); }
    void addNextPart();
    // Line ends as block states for the blocks from `firstBlock` on; only for mixed line ends.
    static void markLineEnds(QTextDocument& document, const std::vector<LineEnd>& lineEnds, int firstBlock);

private:
    QTextDocument& document;
    QString text;
    std::vector<LineEnd> lineEnds; // empty unless the file mixes its line ends
    std::vector<int> pieceBreaks;
    qsizetype loadedEnd;
};
