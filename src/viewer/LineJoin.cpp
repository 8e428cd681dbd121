/*
 * Records the block formats around an edit and afterwards repairs the block that the edit joined.
 * The count of blocks lost between constructor and finish() tells which recorded formats went into
 * it.
 */
#include "viewer/LineJoin.h"

#include "viewer/BlockLineEnd.h"
#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

void takeProperty(QTextBlockFormat& format, const QTextBlockFormat& from, int property)
{
    // A property the source lacks is cleared, so that none is left from the format the document
    // kept.
    if (from.hasProperty(property))
        format.setProperty(property, from.property(property));
    else
        format.clearProperty(property);
}

} // namespace

LineJoin::LineJoin(QTextDocument& document, int from, int to)
    : document(document)
    , firstBlock(std::max(0, document.findBlock(std::max(0, from)).blockNumber()))
    , blockCount(document.blockCount())
{
    const QTextBlock last = document.findBlock(std::max(from, to));
    for (QTextBlock block = document.findBlockByNumber(firstBlock); block.isValid(); block = block.next()) {
        formats.push_back(block.blockFormat());
        if (block == last)
            break;
    }
}

void LineJoin::finish(int position)
{
    const int joined = blockCount - document.blockCount();
    const QTextBlock block = document.findBlock(position);
    const int first = block.blockNumber() - firstBlock;
    // With blocks 4 to 7 recorded and 5 to 7 joined, joined is 2 and first is 1: formats[1] gives
    // the continuation, formats[3] the line end.
    if (joined <= 0 || first < 0 || first + joined >= int(formats.size()))
        return;
    QTextBlockFormat format = block.blockFormat();
    takeProperty(format, formats[std::size_t(first)], LinePieces::ContinuesLine);
    takeProperty(format, formats[std::size_t(first + joined)], BlockLineEnd::Property);
    if (format != block.blockFormat())
        QTextCursor(block).setBlockFormat(format);
}
