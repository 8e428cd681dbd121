#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr char16_t BlockBreak = u'\u2029';

// The end of the line that starts at `from`: its break, or the text's end.
qsizetype lineEndFrom(const QString& text, qsizetype from)
{
    const qsizetype at = text.indexOf(QChar(BlockBreak), from);
    return at < 0 ? text.size() : at;
}

} // namespace

LinePieces::Split LinePieces::split(const QString& joined, const std::vector<LineEnd>& lineEnds, bool keepLineEnds)
{
    Split result;
    const qsizetype length = joined.size();
    bool anyPiece = false;
    for (qsizetype lineStart = 0; lineStart <= length && !anyPiece;) {
        const qsizetype end = lineEndFrom(joined, lineStart);
        anyPiece = end - lineStart > PieceLength;
        lineStart = end + 1;
    }
    if (!anyPiece) {
        result.text = joined;
        if (keepLineEnds)
            result.blockEnds = lineEnds;
        return result;
    }
    result.text.reserve(length + length / PieceLength + 1);
    std::size_t line = 0;
    for (qsizetype lineStart = 0; lineStart <= length; ++line) {
        const qsizetype end = lineEndFrom(joined, lineStart);
        qsizetype pieceStart = lineStart;
        while (end - pieceStart > PieceLength) {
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
        result.text.append(QStringView(joined).mid(pieceStart, end - pieceStart));
        if (end < length) {
            result.text.append(QChar(BlockBreak));
            if (keepLineEnds)
                result.blockEnds.push_back(lineEnds.at(line));
        }
        lineStart = end + 1;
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
