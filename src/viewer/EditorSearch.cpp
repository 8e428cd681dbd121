#include "viewer/EditorSearch.h"

#include <QTextDocument>

EditorSearch::EditorSearch(QTextDocument& document)
    : document(document)
{
}

void EditorSearch::setLoadedText(const QString& text)
{
    flat = text;
    valid = true;
}

const QString& EditorSearch::text()
{
    if (!valid) {
        flat = document.toRawText();
        valid = true;
    }
    return flat;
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

std::optional<TextRange> EditorSearch::find(const QString& needle, int from, const SearchChoices& choices)
{
    text();
    const qsizetype length = needle.size();
    if (length == 0 || length > flat.size())
        return std::nullopt;
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = choices.upward ? lastIndexOf(needle, from - length, cs) : indexOf(needle, from, cs);
    while (at >= 0) {
        if (!choices.wholeWords || isWholeWordAt(at, length))
            return TextRange{int(at), int(at + length)};
        at = choices.upward ? lastIndexOf(needle, at - 1, cs) : indexOf(needle, at + 1, cs);
    }
    return std::nullopt;
}

bool EditorSearch::isOccurrence(const QString& needle, int start, int end, const SearchChoices& choices)
{
    text();
    if (needle.isEmpty() || end - start != needle.size() || start < 0 || end > flat.size())
        return false;
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(flat).mid(start, end - start).compare(needle, cs) != 0)
        return false;
    return !choices.wholeWords || isWholeWordAt(start, needle.size());
}
