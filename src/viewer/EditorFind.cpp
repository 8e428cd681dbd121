/*
 * Drives find and replace from the editor's selection. A search start is worked out from the
 * choices, the finder returns a range, and selecting that range moves the caret, so that the next
 * search goes on from there. The finder exists only after setDocument(), which must come before
 * any search. Replace All lets events run, so a flag keeps a second replace out and a document
 * counter tells the running one that its text was exchanged.
 */
#include "viewer/EditorFind.h"

#include "viewer/CaretPlace.h"
#include "viewer/LinePieces.h"
#include "viewer/TextFileEditor.h"

#include <QTextBlock>

#include <algorithm>

EditorFind::EditorFind(TextFileEditor& editor, CaretPlace& lines)
    : editor(editor)
    , lines(lines)
{
}

EditorFind::~EditorFind() = default;

void EditorFind::setDocument(QTextDocument& document, bool groups)
{
    finder = std::make_unique<EditorSearch>(document);
    groupsLines = groups;
    // A running Replace All compares this number with the one it started with, and stops when they
    // differ.
    ++documentNumber;
}

int EditorFind::searchStart(const SearchChoices& choices) const
{
    // characterCount() includes the last block's separator, so the end of "abc" is 4 - 1 = 3.
    if (choices.wholeText)
        return choices.upward ? editor.document()->characterCount() - 1 : 0;
    const QTextCursor caret = editor.textCursor();
    // Starting beyond the selection keeps an occurrence just found from being found again.
    return choices.upward ? caret.selectionStart() : caret.selectionEnd();
}

void EditorFind::selectRange(const TextRange& range)
{
    QTextCursor caret(editor.document());
    caret.setPosition(range.start);
    caret.setPosition(range.end, QTextCursor::KeepAnchor);
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
}

// False only when the text was searched without a hit. An empty text or a load that did not finish
// gives true, so that neither is taken for "not found".
bool EditorFind::search(const QString& text, const SearchChoices& choices)
{
    if (text.isEmpty())
        return true;
    if (choices.wholeText && choices.upward && !editor.finishLoading())
        return true;
    const int from = searchStart(choices);
    std::optional<TextRange> found = finder->find(text, from, choices);
    // Downward, the part not loaded yet may hold it.
    if (!found && editor.isLoading() && !choices.upward) {
        if (!editor.finishLoading())
            return true;
        // The loader only appends, so from still names the same place.
        found = finder->find(text, from, choices);
    }
    if (found)
        selectRange(*found);
    return found.has_value();
}

// Lines may be grouped into blocks joined by U+2028, and a long line is split into pieces that
// continue it (see BlockBuilder, LinePieces): the line's start comes from the kept count of
// lines, and a column goes on from piece to piece.
bool EditorFind::selectInLine(int line, int column, int length)
{
    const int lineStart = lines.lineStart(line);
    if (lineStart < 0)
        return false;
    constexpr QChar Separator(0x2028);
    QTextBlock block = editor.document()->findBlock(lineStart);
    int offset = lineStart - block.position(); // where the line starts in block
    // left is what remains of the column, counted from 0 at offset. With a first piece of 100
    // characters, column 130 leaves 30 for the next piece. A column past the line's end stops at
    // that end.
    for (int left = std::max(column, 0);;) {
        const qsizetype separator = groupsLines ? block.text().indexOf(Separator, offset) : -1;
        const int lineEnd = separator >= 0 ? static_cast<int>(separator) : block.length() - 1;
        const QTextBlock next = block.next();
        if (offset + left <= lineEnd || separator >= 0 || !next.isValid() || !LinePieces::continuesLine(next)) {
            const int start = block.position() + std::min(offset + left, lineEnd);
            // The selection stays in this piece: column 95 and length 10 in a piece of 100 select
            // 5 characters.
            selectRange({start, std::min(start + std::max(length, 0), block.position() + lineEnd)});
            return true;
        }
        left -= lineEnd - offset;
        block = next;
        offset = 0;
    }
}

// Returns how many were replaced, or -1 when there was nothing to find. A single replace that only
// selects the next occurrence gives 0, as does a call that could not run.
int EditorFind::replace(const QString& text, const QString& replacement, const SearchChoices& choices, bool replaceAll)
{
    if (text.isEmpty() || replacingAll || !editor.finishLoading())
        return 0;
    QTextCursor caret = editor.textCursor();
    const bool selectionIsOccurrence = caret.hasSelection()
        && finder->isOccurrence(text, caret.selectionStart(), caret.selectionEnd(), choices);
    if (!replaceAll) {
        int from = searchStart(choices);
        int count = 0;
        if (selectionIsOccurrence) {
            const int start = caret.selectionStart();
            caret.insertText(replacement);
            editor.setTextCursor(caret);
            // Downward the search goes on after the replacement, or replacing "a" by "aa" would
            // find its own result: from 5 it continues at 7.
            from = choices.upward ? start : start + int(replacement.size());
            count = 1;
        }
        const std::optional<TextRange> next = finder->find(text, from, choices);
        if (next)
            selectRange(*next);
        return next || count > 0 ? count : -1;
    }
    const std::optional<ReplaceAll::Outcome> outcome = replaceEvery(text, replacement, choices);
    if (!outcome)
        return 0;
    return outcome->found == 0 && !outcome->stopped ? -1 : outcome->replaced;
}

std::optional<ReplaceAll::Outcome> EditorFind::replaceEvery(const QString& text, const QString& replacement,
    const SearchChoices& choices)
{
    if (text.isEmpty() || replacingAll || !editor.finishLoading())
        return std::nullopt;
    const QTextCursor caret = editor.textCursor();
    int from = searchStart(choices);
    // searchStart() would begin beyond the selected occurrence; starting at its other side lets it
    // be replaced too.
    if (caret.hasSelection() && finder->isOccurrence(text, caret.selectionStart(), caret.selectionEnd(), choices))
        from = choices.upward ? caret.selectionEnd() : caret.selectionStart();
    replacingAll = true;
    const unsigned replacingIn = documentNumber;
    const ReplaceAll::Outcome outcome = ReplaceAll::run(editor, *finder, text, replacement, choices, from,
        [&] { return documentNumber != replacingIn; });
    replacingAll = false;
    return outcome;
}
