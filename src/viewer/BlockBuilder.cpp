/*
 * Cuts text into blocks for the editor and records how each one ended. add splits a part at its
 * line ends, appendInLine cuts lines that are too long, and endLine either joins the next line to
 * the block or ends it. The open block's length and line count carry over from one add to the
 * next, so parts must come in file order.
 */
#include "viewer/BlockBuilder.h"

#include "viewer/LinePieces.h"

namespace {

constexpr char16_t BlockBreak = u'\u2029';
constexpr char16_t LineSeparator = u'\u2028';

} // namespace

BlockBuilder::BlockBuilder(bool groupsLines, bool hasCarriageReturns)
    : groupsLines(groupsLines)
    , hasCarriageReturns(hasCarriageReturns)
{
}

qsizetype BlockBuilder::nextLineEnd(QStringView text, qsizetype from) const
{
    if (!hasCarriageReturns) {
        const qsizetype at = text.indexOf(u'\n', from);
        return at < 0 ? text.size() : at;
    }
    for (qsizetype at = from; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c == u'\n' || c == u'\r')
            return at;
    }
    return text.size();
}

BlockBuilder::Part BlockBuilder::add(QStringView text, bool isLast)
{
    Part part;
    part.text.reserve(text.size() + text.size() / LinePieces::PieceLength + 1);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = nextLineEnd(text, at);
        appendInLine(part, text.mid(at, end - at));
        // No line end follows: the block stays open and the next part goes on in it.
        if (end == text.size())
            break;
        if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') {
            endLine(part, LineEnd::CrLf);
            at = end + 2;
        } else {
            endLine(part, text[end] == u'\r' ? LineEnd::Cr : LineEnd::Lf);
            at = end + 1;
        }
    }
    // No U+2029 closes the last block, so its record is added here.
    if (isLast)
        part.endedBlocks.push_back(EndedBlock{blockLines, LineEnd::None, false});
    return part;
}

void BlockBuilder::appendInLine(Part& part, QStringView characters)
{
    // A line that just fills the block is not cut. If a surrogate pair was split between two parts
    // and the block is already full, take goes from 0 to 1: the low half joins its high half, one
    // character over the limit.
    while (blockLength + characters.size() > LinePieces::PieceLength) {
        qsizetype take = LinePieces::PieceLength - blockLength;
        // A surrogate pair stays in one piece.
        if (characters[take].isLowSurrogate())
            take = take > 0 ? take - 1 : 1;
        part.text.append(characters.left(take));
        blockLength += take;
        endBlock(part, LineEnd::None, true);
        characters = characters.mid(take);
    }
    part.text.append(characters);
    blockLength += characters.size();
}

void BlockBuilder::endLine(Part& part, LineEnd end)
{
    // With grouped lines of 1000 characters, and no piece limit met first, the block holds 1000
    // and then 2001 at the first two line ends, which are joined; at the third it holds 3002 and
    // ends with blockLines 3.
    if (!groupsLines || blockLength >= GroupLength) {
        endBlock(part, end, false);
        return;
    }
    part.text.append(QChar(LineSeparator));
    ++blockLength;
    ++blockLines;
}

void BlockBuilder::endBlock(Part& part, LineEnd end, bool nextContinuesLine)
{
    part.text.append(QChar(BlockBreak));
    part.endedBlocks.push_back(EndedBlock{blockLines, end, nextContinuesLine});
    blockLength = 0;
    blockLines = 1;
}
