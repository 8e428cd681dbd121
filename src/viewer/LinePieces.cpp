#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr char16_t BlockBreak = u'\u2029';

} // namespace

LinePieces::Split LinePieces::split(const QString& joined, const std::vector<LineEnd>& lineEnds, bool keepLineEnds)
{
    Split result;
    const qsizetype length = joined.size();
    qsizetype lineStart = 0;
    std::size_t line = 0;
    bool anyPiece = false;
    for (qsizetype at = 0; at <= length; ++at) {
        if (at < length && joined.at(at).unicode() != BlockBreak)
            continue;
        if (at - lineStart > PieceLength) {
            anyPiece = true;
            break;
        }
        lineStart = at + 1;
    }
    if (!anyPiece) {
        result.text = joined;
        if (keepLineEnds)
            result.blockEnds = lineEnds;
        return result;
    }
    result.text.reserve(length + length / PieceLength + 1);
    lineStart = 0;
    for (qsizetype at = 0; at <= length; ++at) {
        if (at < length && joined.at(at).unicode() != BlockBreak)
            continue;
        qsizetype pieceStart = lineStart;
        while (at - pieceStart > PieceLength) {
            qsizetype pieceEnd = pieceStart + PieceLength;
            // A surrogate pair stays in one piece.
            if (joined.at(pieceEnd).isLowSurrogate())
                --pieceEnd;
            result.text.append(QStringView(joined).mid(pieceStart, pieceEnd - pieceStart));
            result.breaks.push_back(int(result.text.size()));
            result.text.append(QChar(BlockBreak));
            if (keepLineEnds)
                result.blockEnds.push_back(LineEnd::None);
            pieceStart = pieceEnd;
        }
        result.text.append(QStringView(joined).mid(pieceStart, at - pieceStart));
        if (at < length) {
            result.text.append(QChar(BlockBreak));
            if (keepLineEnds)
                result.blockEnds.push_back(lineEnds.at(line));
        }
        ++line;
        lineStart = at + 1;
    }
    return result;
}

bool LinePieces::continuesLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ContinuesLine);
}

void LinePieces::markBreaks(QTextDocument& document, const std::vector<int>& breaks, qsizetype from, qsizetype to)
{
    QTextBlockFormat continuing;
    continuing.setProperty(ContinuesLine, true);
    auto at = std::lower_bound(breaks.begin(), breaks.end(), from);
    for (; at != breaks.end() && *at < to; ++at) {
        QTextCursor cursor(document.findBlock(*at + 1));
        cursor.mergeBlockFormat(continuing);
    }
}
