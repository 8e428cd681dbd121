/*
 * Reads and sets the ContinuesLine mark; an unmarked block reads as false, and merging keeps its
 * other format properties.
 */
#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>

bool LinePieces::continuesLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ContinuesLine);
}

void LinePieces::markContinuing(QTextBlock& block)
{
    QTextBlockFormat continuing;
    continuing.setProperty(ContinuesLine, true);
    QTextCursor(block).mergeBlockFormat(continuing);
}
