/*
 * Searches the document through a window: a run of whole lines copied into one flat string, in
 * which the pieces of a long line are joined, so that an occurrence may cross them. A search takes
 * one window after another in its direction and translates each hit back to document positions.
 * The window and the places found in it are kept between calls, which makes repeated searches
 * cheap but requires that the window still matches the text.
 */
#include "viewer/EditorSearch.h"

#include "viewer/LinePieces.h"

#include <QTextDocument>

#include <algorithm>

namespace {

// Differs from -1, which says that the character was looked for and does not come again in the
// window.
constexpr qsizetype NotLookedFor = -2;

} // namespace

EditorSearch::EditorSearch(QTextDocument& document)
    : document(document)
{
}

// Windows begin and end at whole lines; one that began inside a long line would miss an occurrence
// crossing into it.
QTextBlock EditorSearch::lineStart(QTextBlock block) const
{
    while (block.isValid() && LinePieces::continuesLine(block) && block.previous().isValid())
        block = block.previous();
    return block;
}

QTextBlock EditorSearch::lineEnd(QTextBlock block) const
{
    while (block.next().isValid() && LinePieces::continuesLine(block.next()))
        block = block.next();
    return block;
}

// With a valid last the window runs through that block; without one it grows until it holds
// WindowLength characters and a line ends. A window that already starts at first, and ends at last
// if one is given, is kept.
void EditorSearch::takeWindow(const QTextBlock& first, const QTextBlock& last)
{
    if (valid && first.blockNumber() == firstBlock && (!last.isValid() || last.blockNumber() == lastBlock))
        return;
    flat.clear();
    // The places kept for indexOf() belong to the old flat text.
    variantsFrom = -1;
    documentBreaks.clear();
    flatBreaks.clear();
    windowStart = first.position();
    QTextBlock block = first;
    for (;;) {
        flat.append(block.text());
        const QTextBlock next = block.next();
        if (!next.isValid() || block == last)
            break;
        if (LinePieces::continuesLine(next)) {
            // The separator between two pieces has a position in the document but none in flat.
            // Pieces "abc" and "de" at position 0 give "abcde" and a break at 3 in both lists, so
            // "d" is at 4 in the document and 3 in flat.
            documentBreaks.push_back(block.position() + block.length() - 1);
            flatBreaks.push_back(flat.size());
        } else if (!last.isValid() && flat.size() >= WindowLength) {
            break;
        } else {
            // One character, like the block separator in the document, so that positions stay in
            // step.
            flat.append(QChar(u'\u2029'));
        }
        block = next;
    }
    firstBlock = first.blockNumber();
    lastBlock = block.blockNumber();
    windowEnd = block.position() + block.length() - 1;
    valid = true;
}

bool EditorSearch::windowHolds(int position) const
{
    // windowEnd is where the last block's text ends, which is still a valid place to search from.
    return valid && position >= windowStart && position <= windowEnd;
}

void EditorSearch::takeWindowEndingWith(const QTextBlock& last)
{
    if (valid && last.blockNumber() == lastBlock)
        return;
    QTextBlock first = last;
    qsizetype length = last.length();
    // Goes back until the window is long enough and its first block starts a line, so a long line
    // is taken whole even beyond WindowLength.
    while (first.previous().isValid() && (LinePieces::continuesLine(first) || length < WindowLength)) {
        first = first.previous();
        length += first.length();
    }
    takeWindow(first, last);
}

qsizetype EditorSearch::toFlat(int position) const
{
    // Each piece break before the position is one character that flat lacks: with the break at 3,
    // position 4 becomes 3, and position 3 stays 3.
    const auto before = std::lower_bound(documentBreaks.begin(), documentBreaks.end(), position);
    return position - windowStart - (before - documentBreaks.begin());
}

// A position at a piece break is the end of one piece and the start of the next: an occurrence
// ends in the first and starts in the second.
int EditorSearch::toDocument(qsizetype position, bool isEnd) const
{
    // With that break, flat position 3 is 3 as an end and 4 as a start.
    const auto count = isEnd ? std::lower_bound(flatBreaks.begin(), flatBreaks.end(), position) - flatBreaks.begin()
                             : std::upper_bound(flatBreaks.begin(), flatBreaks.end(), position) - flatBreaks.begin();
    return windowStart + int(position + count);
}

// An underscore is no word character, so "cat" is a whole word in "cat_1" but not in "cats".
bool EditorSearch::isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// The characters around a window are line ends, which are no word characters.
bool EditorSearch::isWholeWordAt(qsizetype start, qsizetype length) const
{
    const bool wordBefore = start > 0 && isWordCharacter(flat.at(start - 1));
    const qsizetype end = start + length;
    const bool wordAfter = end < flat.size() && isWordCharacter(flat.at(end));
    return !wordBefore && !wordAfter;
}

// For "k" these are "K", "k" and the Kelvin sign U+212A. The list is kept until a character with
// another folding is asked for, since building it goes through 65536 codes.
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
    // The variants cover single code units only, so a needle that starts with a surrogate is left
    // to Qt. The needle must not be empty here; find() sees to that.
    if (cs == Qt::CaseSensitive || needle.front().isSurrogate())
        return haystack.indexOf(needle, from, cs);
    // Only places that start with a character that folds as the needle's first are compared,
    // so the scan runs at the speed of a character search. Qt's comparison folds the same way.
    // Where each of those characters comes next is kept for the next search in the window,
    // which starts further on when Replace All runs: one that does not occur is looked for once.
    const std::vector<QChar>& firsts = sameFolding(needle.front());
    // The kept places hold only for a search further on in the same window with the same variants;
    // anything else starts afresh.
    if (variantsFrom < 0 || from < variantsFrom || variantsFolded != firstFolded) {
        variantNext.assign(firsts.size(), NotLookedFor);
        variantsFolded = firstFolded;
    }
    variantsFrom = from;
    std::vector<qsizetype>& next = variantNext;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        // Only a place already passed is looked for again; -1 stays, as nothing can follow further
        // on.
        if (next[k] == NotLookedFor || (next[k] >= 0 && next[k] < from))
            next[k] = haystack.indexOf(firsts[k], from);
    }
    for (;;) {
        // Takes the variants' places in text order. For "kb" in "Kakb", "K" at 0 comes first and
        // fails, then "k" at 2 matches.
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
    // Qt counts a negative start from the end of the text, which would search the window again
    // instead of ending.
    if (from < 0)
        return -1;
    return QStringView(flat).lastIndexOf(needle, from, cs);
}

std::optional<TextRange> EditorSearch::find(const QString& needle, int from, const SearchChoices& choices)
{
    if (needle.isEmpty() || document.isEmpty())
        return std::nullopt;
    return choices.upward ? findUpward(needle, from, choices) : findDownward(needle, from, choices);
}

std::optional<TextRange> EditorSearch::findDownward(const QString& needle, int from, const SearchChoices& choices)
{
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype length = needle.size();
    // Starting with the first block of a window that holds from lets takeWindow() keep it.
    const QTextBlock start = windowHolds(from) ? document.findBlockByNumber(firstBlock) : lineStart(document.findBlock(from));
    for (QTextBlock first = start; first.isValid(); first = document.findBlockByNumber(lastBlock + 1)) {
        takeWindow(first);
        // Matters in the first window only; later ones start after from and are searched from 0.
        qsizetype at = indexOf(needle, std::max<qsizetype>(0, toFlat(std::max(from, windowStart))), cs);
        while (at >= 0) {
            if (!choices.wholeWords || isWholeWordAt(at, length))
                return TextRange{toDocument(at, false), toDocument(at + length, true)};
            // One character on, not a whole length, so that an overlapping occurrence gets its
            // whole word test too.
            at = indexOf(needle, at + 1, cs);
        }
    }
    return std::nullopt;
}

// The window's lines go to the matcher as UTF-8 with line feeds between them; a match is
// counted back in the window's characters.
std::optional<TextRange> EditorSearch::findUpward(const QString& needle, int from, const SearchChoices& choices)
{
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype length = needle.size();
    // The match runs on flat itself, from the window's last block, so that a window holding from
    // is kept.
    const QTextBlock start = windowHolds(from) ? document.findBlockByNumber(lastBlock) : lineEnd(document.findBlock(from));
    for (QTextBlock last = start; last.isValid();
         last = firstBlock > 0 ? document.findBlockByNumber(firstBlock - 1) : QTextBlock()) {
        takeWindowEndingWith(last);
        // An occurrence must end at or before from: with from at 10 and length 3 it starts at 7 at
        // the latest. Earlier windows end before from, so they are searched from their end.
        qsizetype at = lastIndexOf(needle, std::min(toFlat(from), flat.size()) - length, cs);
        while (at >= 0) {
            if (!choices.wholeWords || isWholeWordAt(at, length))
                return TextRange{toDocument(at, false), toDocument(at + length, true)};
            at = lastIndexOf(needle, at - 1, cs);
        }
    }
    return std::nullopt;
}

bool EditorSearch::isOccurrence(const QString& needle, int startPosition, int endPosition, const SearchChoices& choices)
{
    if (needle.isEmpty() || startPosition < 0 || endPosition > document.characterCount())
        return false;
    takeWindow(lineStart(document.findBlock(startPosition)));
    const qsizetype start = toFlat(startPosition);
    const qsizetype end = toFlat(endPosition);
    // Lengths are compared in flat, where piece breaks do not count: positions 2 to 5 over "abc"
    // and "de" are the two characters "cd". A range that runs past the window is no occurrence.
    if (end - start != needle.size() || start < 0 || end > flat.size())
        return false;
    const Qt::CaseSensitivity cs = choices.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(flat).mid(start, end - start).compare(needle, cs) != 0)
        return false;
    return !choices.wholeWords || isWholeWordAt(start, needle.size());
}
