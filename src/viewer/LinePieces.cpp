/*
 * Reads the mark on a block's format; without it the answer is false.
 */
#include "viewer/LinePieces.h"

#include <QTextBlock>

bool LinePieces::continuesLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ContinuesLine);
}
