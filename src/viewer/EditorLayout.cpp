/*
 * Lays out the blocks an edit touches and keeps the widest width seen. A change inside one block
 * that is already laid out is handled here alone; any other goes through Qt's layout first, and
 * then its blocks are laid out here if they are few. Both ways end in layOut(), which raises the
 * width that documentSize() reports and signals a change of size.
 */
#include "viewer/EditorLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

EditorLayout::EditorLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
    , blocks(document->blockCount())
{
}

QSizeF EditorLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(std::max(size.width(), widest));
    return size;
}

const QTextLayout* EditorLayout::laidOut(const QTextBlock& block)
{
    // No lines means not laid out yet; asking for the bounding rectangle makes the layout do it.
    if (block.layout()->lineCount() == 0)
        block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

void EditorLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* text = document();
    const QTextBlock first = text->findBlock(from);
    const QTextBlock last = text->findBlock(std::max(0, from + std::max(charsRemoved, charsAdded) - 1));
    // Lines are not wrapped, so the width they are laid out in does not count.
    if (first != last || text->blockCount() != blocks || !first.isValid() || first.length() == 0
        || first.layout()->lineCount() == 0 || text->defaultTextOption().wrapMode() != QTextOption::NoWrap) {
        blocks = text->blockCount();
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        const QTextBlock end = text->findBlock(from + charsAdded).next();
        // Counting stops at 257, so a large change costs little here and none of its blocks is
        // laid out.
        int count = 0;
        for (QTextBlock block = text->findBlock(from); block.isValid() && block != end; block = block.next()) {
            if (++count > MostBlocksLaidOutAtOnce)
                break;
        }
        if (count <= MostBlocksLaidOutAtOnce) {
            for (QTextBlock block = text->findBlock(from); block.isValid() && block != end; block = block.next())
                layOut(block);
        }
        return;
    }
    // What Qt's layout does for a change inside one block, but for the widest line's search.
    const qreal oldHeight = blockBoundingRect(first).height();
    layOut(first);
    if (blockBoundingRect(first).height() == oldHeight)
        emit updateBlock(first);
    else
        emit update(QRectF(0., -text->documentMargin(), 1000000000., 1000000000.));
}

void EditorLayout::layOut(const QTextBlock& block)
{
    QTextDocument* text = document();
    const qreal margin = text->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(text->defaultTextOption());
    const qreal available = qreal(INT_MAX) - 2 * margin;
    qreal height = 0;
    qreal blockWidth = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        // A negative leading makes lines overlap: -1.5 takes 1 off the height.
        if (line.leading() < 0)
            height += std::ceil(line.leading());
        blockWidth = std::max(blockWidth, line.naturalTextWidth() + 2 * margin);
    }
    layout->endLayout();
    const int lines = text->lineCount();
    // The block is only a handle, and its line count is kept in the document, so casting const
    // away changes no copy. A hidden block counts no lines.
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    // Compared before widest grows, as documentSize() already includes widest.
    const bool wider = blockWidth > documentSize().width();
    widest = std::max(widest, blockWidth);
    if (wider || lines != text->lineCount())
        emit documentSizeChanged(documentSize());
}
