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

const std::vector<QChar>& EditorSearch::sameFolding(QChar first)
{
    const char16_t folded = first.toCaseFolded().unicode();
    if (!firstVariants.empty() && firstFolded == folded)
        return firstVariants;
    firstVariants.clear();
    firstFolded = folded;
    // Folding maps a character outside the surrogates to one outside them.
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        if (!QChar::isSurrogate(code) && QChar::toCaseFolded(code) == folded)
            firstVariants.emplace_back(code);
    }
    return firstVariants;
}

qsizetype EditorSearch::indexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs)
{
    const QStringView haystack(flat);
    if (cs == Qt::CaseSensitive || needle.front().isSurrogate())
        return haystack.indexOf(needle, from, cs);
    // Only places that start with a character that folds as the needle's first are compared,
    // so the scan runs at the speed of a character search. Qt's comparison folds the same way.
    const std::vector<QChar>& firsts = sameFolding(needle.front());
    std::vector<qsizetype> next(firsts.size());
    for (std::size_t k = 0; k < firsts.size(); ++k)
        next[k] = haystack.indexOf(firsts[k], from);
    for (;;) {
        std::size_t nearest = firsts.size();
        for (std::size_t k = 0; k < firsts.size(); ++k) {
            if (next[k] >= 0 && (nearest == firsts.size() || next[k] < next[nearest]))
                nearest = k;
        }
        if (nearest == firsts.size())
            return -1;
        const qsizetype candidate = next[nearest];
        if (haystack.mid(candidate, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return candidate;
        next[nearest] = haystack.indexOf(firsts[nearest], candidate + 1);
    }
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
