#include "viewer/DocumentLoader.h"

#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr char16_t BlockBreak = u'\u2029';

// The position of the break that ends the `lines`-th line from `from`, or the text's end.
qsizetype endAfterLines(const QString& text, qsizetype from, std::size_t lines)
{
    qsizetype at = from;
    for (std::size_t line = 0; line < lines; ++line) {
        at = text.indexOf(QChar(BlockBreak), at + 1);
        if (at < 0)
            return text.size();
    }
    return at;
}

} // namespace

qsizetype DocumentLoader::firstPartEnd(const QString& text)
{
    return endAfterLines(text, -1, LinesPerPart);
}

DocumentLoader::DocumentLoader(QTextDocument& document, QString text, std::vector<LineEnd> blockEnds,
    std::vector<int> breaks, qsizetype loadedEnd)
    : document(document)
    , text(std::move(text))
    , lineEnds(std::move(blockEnds))
    , pieceBreaks(std::move(breaks))
    , loadedEnd(loadedEnd)
{
}

void DocumentLoader::markLineEnds(QTextDocument& document, const std::vector<LineEnd>& lineEnds, int firstBlock)
{
    for (QTextBlock block = document.findBlockByNumber(firstBlock);
         block.isValid() && std::size_t(block.blockNumber()) < lineEnds.size(); block = block.next())
        block.setUserState(int(lineEnds[std::size_t(block.blockNumber())]));
}

void DocumentLoader::addNextPart()
{
    if (isDone())
        return;
    const qsizetype end = endAfterLines(text, loadedEnd, LinesPerPart);
    const int firstNewBlock = document.blockCount();
    QTextCursor atEnd(&document);
    atEnd.movePosition(QTextCursor::End);
    // The part starts with the break that ends the last line in, so it opens a new block.
    atEnd.insertText(QStringView(text).mid(loadedEnd, end - loadedEnd).toString());
    LinePieces::markBreaks(document, pieceBreaks, loadedEnd, end);
    loadedEnd = end;
    if (!lineEnds.empty())
        markLineEnds(document, lineEnds, firstNewBlock - 1);
}
