/*
 * Converts between document positions and the file's lines and columns through a table of running
 * line counts, one entry per block. Queries extend the table as far as they need, and a change
 * cuts it back to the block changed. setDocument has to come first, as the other methods use its
 * document.
 */
#include "viewer/CaretPlace.h"

#include "viewer/DocumentLines.h"
#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr QChar LineSeparator(0x2028);

} // namespace

void CaretPlace::setDocument(const QTextDocument& shown, bool groups)
{
    document = &shown;
    groupsLines = groups;
    // No line starts before block 0. This entry is never removed, so back() has a value to count
    // on from.
    startsBefore.assign(1, 0);
}

void CaretPlace::changedAt(int position)
{
    const int changed = document->findBlock(position).blockNumber();
    // The changed block's own entry counts only the blocks before it, so it stays: a change in
    // block 5 keeps entries 0 to 5.
    if (changed >= 0 && std::size_t(changed) + 1 < startsBefore.size())
        startsBefore.resize(std::size_t(changed) + 1);
}

// A block that continues a line starts none at its beginning; without grouping U+2028 is a
// character.
bool CaretPlace::countNextBlock()
{
    const QTextBlock block = document->findBlockByNumber(int(startsBefore.size()) - 1);
    if (!block.isValid())
        return false;
    const int separators = groupsLines ? int(block.text().count(LineSeparator)) : 0;
    // With grouping, a block with one U+2028 adds 2 lines, or 1 when it continues a line.
    startsBefore.push_back(startsBefore.back() + (LinePieces::continuesLine(block) ? 0 : 1) + separators);
    return true;
}

int CaretPlace::linesBefore(int blockNumber)
{
    while (std::size_t(blockNumber) >= startsBefore.size() && countNextBlock()) {
    }
    return startsBefore[std::size_t(blockNumber)];
}

// The breaks between pieces take a position each.
CaretPlace::LineColumn CaretPlace::of(int position)
{
    const int start = DocumentLines(*document, groupsLines).lineStart(position);
    const QTextBlock startBlock = document->findBlock(start);
    const int blockNumber = startBlock.blockNumber();
    const int inBlock = start - startBlock.position();
    LineColumn place;
    place.line = linesBefore(blockNumber) + (LinePieces::continuesLine(startBlock) ? 0 : 1);
    if (groupsLines)
        place.line += int(QStringView(startBlock.text()).left(inBlock).count(LineSeparator));
    // A line starting at 100 with a first piece of 2000 characters has its next piece at 2101;
    // position 2105 gives 2105 - 100 - 1 + 1 = column 2005.
    place.column = position - start - (document->findBlock(position).blockNumber() - blockNumber) + 1;
    return place;
}

int CaretPlace::lineCount()
{
    // characterCount includes the last block's closing separator, so one less is the last position
    // a caret can take.
    return of(document->characterCount() - 1).line;
}

int CaretPlace::lineStart(int line)
{
    if (line < 1)
        return -1;
    while (startsBefore.back() < line && countNextBlock()) {
    }
    // The block the line starts in: the last that has fewer lines before it.
    const auto after = std::lower_bound(startsBefore.begin(), startsBefore.end(), line);
    if (after == startsBefore.end())
        return -1;
    const int blockNumber = int(after - startsBefore.begin()) - 1;
    const QTextBlock block = document->findBlockByNumber(blockNumber);
    int startsBeforeIt = line - startsBefore[std::size_t(blockNumber)] - (LinePieces::continuesLine(block) ? 0 : 1);
    const QString text = startsBeforeIt > 0 ? block.text() : QString();
    qsizetype at = 0;
    for (; startsBeforeIt > 0; --startsBeforeIt)
        at = text.indexOf(LineSeparator, at) + 1;
    return block.position() + int(at);
}
