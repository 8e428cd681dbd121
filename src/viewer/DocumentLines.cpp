/*
 * Finds where the file's line around a position starts and ends, although a block may hold several
 * lines joined by U+2028 and a long line may span several blocks. The search goes backward for the
 * start and forward for the end, crossing into a neighbouring block only where one continues the
 * other.
 */
#include "viewer/DocumentLines.h"

#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr QChar LineSeparator(0x2028);

} // namespace

DocumentLines::DocumentLines(const QTextDocument& document, bool grouped)
    : document(document)
    , grouped(grouped)
{
}

int DocumentLines::lineStart(int position) const
{
    QTextBlock block = document.findBlock(position);
    int offset = position - block.position();
    for (;;) {
        if (grouped && offset > 0) {
            // Starts one before the offset, because a separator at the offset ends this line. At
            // offset 0 the index would be -1, which Qt takes as the last character.
            const qsizetype separator = block.text().lastIndexOf(LineSeparator, offset - 1);
            if (separator >= 0)
                return block.position() + int(separator) + 1;
        }
        if (!LinePieces::continuesLine(block) || !block.previous().isValid())
            return block.position();
        block = block.previous();
        // length() counts the block's separator, so this offset lies behind the whole text.
        offset = block.length() - 1;
    }
}

int DocumentLines::lineEnd(int position) const
{
    QTextBlock block = document.findBlock(position);
    int offset = position - block.position();
    for (;;) {
        if (grouped) {
            // A position on a separator is already its line's end and comes back unchanged.
            const qsizetype separator = block.text().indexOf(LineSeparator, offset);
            if (separator >= 0)
                return block.position() + int(separator);
        }
        const QTextBlock next = block.next();
        if (!next.isValid() || !LinePieces::continuesLine(next))
            return block.position() + block.length() - 1;
        block = next;
        offset = 0;
    }
}

int DocumentLines::afterLineEnd(int position) const
{
    const int end = lineEnd(position);
    // Steps over the U+2028 or block break; the document's last position has none to step over.
    return end < document.characterCount() - 1 ? end + 1 : end;
}
