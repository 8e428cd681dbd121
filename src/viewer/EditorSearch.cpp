#include "viewer/EditorSearch.h"

#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

EditorSearch::EditorSearch(QTextDocument& document)
    : document(document)
{
}

void EditorSearch::setLoadedText(const QString& text, std::vector<int> pieceBreaks)
{
    flat = text;
    mayHavePieces = !pieceBreaks.empty();
    takeBreaks(std::move(pieceBreaks));
    valid = true;
}

void EditorSearch::takeBreaks(std::vector<int> breaks)
{
    documentBreaks = std::move(breaks);
    flatBreaks.clear();
    flatBreaks.reserve(documentBreaks.size());
    for (std::size_t k = 0; k < documentBreaks.size(); ++k)
        flatBreaks.push_back(documentBreaks[k] - qsizetype(k));
}

const QString& EditorSearch::text()
{
    if (valid)
        return flat;
    valid = true;
    if (!mayHavePieces) {
        flat = document.toRawText();
        return flat;
    }
    flat.clear();
    std::vector<int> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        flat.append(block.text());
        const QTextBlock next = block.next();
        if (!next.isValid())
            break;
        if (LinePieces::continuesLine(next))
            breaks.push_back(block.position() + block.length() - 1);
        else
            flat.append(QChar(u'\u2029'));
    }
    takeBreaks(std::move(breaks));
    return flat;
}

qsizetype EditorSearch::toFlat(int position) const
{
    const auto before = std::lower_bound(documentBreaks.begin(), documentBreaks.end(), position);
    return position - (before - documentBreaks.begin());
}

// A position at a piece break is the end of one piece and the start of the next: an occurrence
// ends in the first and starts in the second.
int EditorSearch::toDocument(qsizetype position, bool isEnd) const
{
    const auto count = isEnd ? std::lower_bound(flatBreaks.begin(), flatBreaks.end(), position) - flatBreaks.begin()
                             : std::upper_bound(flatBreaks.begin(), flatBreaks.end(), position) - flatBreaks.begin();
    return int(position + count);
}

bool EditorSearch::isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

bool EditorSearch::isWholeWordAt(qsizetype start, qsizetype length) const
{
    const bool wordBefore = start > 0 && isWordCharacter(flat.at(start - 1));
    const qsizetype end = start + length;
    const bool wordAfter = end < flat.size() && isWordCharacter(flat.at(end));
    return !wordBefore && !wordAfter;
}

qsizetype EditorSearch::indexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    const QStringView haystack(flat);
    if (cs == Qt::CaseSensitive)
        return haystack.indexOf(needle, from, cs);
    // Only places that start with the first character in one of its cases are compared, so the
    // scan runs at the speed of a character search.
    const QChar lower = needle.front().toLower();
    const QChar upper = needle.front().toUpper();
    qsizetype atLower = haystack.indexOf(lower, from);
    qsizetype atUpper = lower == upper ? -1 : haystack.indexOf(upper, from);
    while (atLower >= 0 || atUpper >= 0) {
        const bool lowerFirst = atUpper < 0 || (atLower >= 0 && atLower < atUpper);
        const qsizetype candidate = lowerFirst ? atLower : atUpper;
        if (haystack.mid(candidate, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return candidate;
        if (lowerFirst)
            atLower = haystack.indexOf(lower, candidate + 1);
        else
            atUpper = haystack.indexOf(upper, candidate + 1);
    }
    return -1;
}

qsizetype EditorSearch::lastIndexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    if (from < 0)
        return -1;
    return QStringView(flat).lastIndexOf(needle, from, cs);
}

std::optional<TextRange> EditorSearch::find(const QString& needle, int fromPosition, const SearchChoices& choices)
{
    text();
    const qsizetype from = toFlat(fromPosition);
    const qsizetype length = needle.size();
    if (length == 0 || length > flat.size())
        return std::nullopt;
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = choices.upward ? lastIndexOf(needle, from - length, cs) : indexOf(needle, from, cs);
    while (at >= 0) {
        if (!choices.wholeWords || isWholeWordAt(at, length))
            return TextRange{toDocument(at, false), toDocument(at + length, true)};
        at = choices.upward ? lastIndexOf(needle, at - 1, cs) : indexOf(needle, at + 1, cs);
    }
    return std::nullopt;
}

bool EditorSearch::isOccurrence(const QString& needle, int startPosition, int endPosition, const SearchChoices& choices)
{
    text();
    const qsizetype start = toFlat(startPosition);
    const qsizetype end = toFlat(endPosition);
    if (needle.isEmpty() || end - start != needle.size() || start < 0 || end > flat.size())
        return false;
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(flat).mid(start, end - start).compare(needle, cs) != 0)
        return false;
    return !choices.wholeWords || isWholeWordAt(start, needle.size());
}
