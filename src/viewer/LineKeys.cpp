#include "viewer/LineKeys.h"

#include "viewer/BlockLineEnd.h"
#include "viewer/DocumentLines.h"
#include "viewer/LineJoin.h"
#include "viewer/LinePieces.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <optional>
#include <vector>

namespace {

constexpr char16_t LineSeparator = u'\u2028';

} // namespace

LineKeys::LineKeys(QPlainTextEdit& editor, bool grouped)
    : editor(editor)
    , grouped(grouped)
{
}

bool LineKeys::joinLines(const QKeyEvent* event)
{
    QTextCursor caret = editor.textCursor();
    const QString text = event->text();
    const bool typed = !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool spansBlocks = caret.hasSelection()
        && editor.document()->findBlock(caret.selectionStart()) != editor.document()->findBlock(caret.selectionEnd());
    const int key = event->key();
    const auto removeSelection = [](QTextCursor& at) { at.removeSelectedText(); };
    std::function<void(QTextCursor&)> edit;
    QString typedOver;
    if (spansBlocks) {
        if (event->matches(QKeySequence::Cut)) {
            editor.copy();
            edit = removeSelection;
        } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            edit = removeSelection;
        } else if (typed) {
            edit = removeSelection;
            typedOver = text;
        }
    } else if (!caret.hasSelection() && caret.atBlockStart() && !caret.atStart()) {
        if (event->matches(QKeySequence::DeleteStartOfWord)) {
            edit = [](QTextCursor& at) {
                at.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
                at.removeSelectedText();
            };
        } else if (key == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
            edit = [](QTextCursor& at) { at.deletePreviousChar(); };
        }
    } else if (!caret.hasSelection() && caret.atBlockEnd() && !caret.atEnd()) {
        if (event->matches(QKeySequence::DeleteEndOfWord)) {
            edit = [](QTextCursor& at) {
                at.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
                at.removeSelectedText();
            };
        } else if (event->matches(QKeySequence::Delete)) {
            edit = [](QTextCursor& at) { at.deleteChar(); };
        }
    }
    // A line separator of grouped lines goes as a line end does, in an undo step of its own
    // which no character typed or deleted next to it joins.
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!edit && grouped && !caret.hasSelection() && plain) {
        const QTextDocument& text = *editor.document();
        if (key == Qt::Key_Backspace && caret.position() > 0 && text.characterAt(caret.position() - 1) == QChar(LineSeparator))
            edit = [](QTextCursor& at) { at.deletePreviousChar(); };
        else if (key == Qt::Key_Delete && text.characterAt(caret.position()) == QChar(LineSeparator))
            edit = [](QTextCursor& at) { at.deleteChar(); };
    }
    if (!edit)
        return false;
    joinWith(edit, typedOver);
    return true;
}

void LineKeys::removeSelection()
{
    joinWith([](QTextCursor& at) { at.removeSelectedText(); });
}

void LineKeys::joinWith(const std::function<void(QTextCursor&)>& edit, const QString& typed)
{
    QTextCursor caret = editor.textCursor();
    LineJoin join(*editor.document(), caret.selectionStart() - 1, caret.selectionEnd() + 1);
    caret.beginEditBlock();
    edit(caret);
    join.finish(caret.position());
    // Typed last, as a plain editor's step ends, so that what is typed next joins the step.
    caret.insertText(typed);
    caret.endEditBlock();
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
}

bool LineKeys::moveInLine(const QKeyEvent* event)
{
    const bool toStart = event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock);
    const bool toEnd = event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock);
    const bool selectToStart = event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock);
    const bool selectToEnd = event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock);
    if (!toStart && !toEnd && !selectToStart && !selectToEnd)
        return false;
    QTextCursor caret = editor.textCursor();
    // A line separator that is a character of the line still breaks the row it is on, as Qt lays
    // it out: Home and End go to the ends of the row, as in a plain editor.
    const DocumentLines lines(*editor.document(), true);
    const int target = toStart || selectToStart ? lines.lineStart(caret.position()) : lines.lineEnd(caret.position());
    caret.setPosition(target, selectToStart || selectToEnd ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
    return true;
}

LineKeys::Outcome LineKeys::editInLine(const QKeyEvent* event)
{
    QTextCursor caret = editor.textCursor();
    if (caret.hasSelection() || event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return Outcome::NotMine;
    const int key = event->key();
    const QTextBlock block = caret.block();
    if (key == Qt::Key_Backspace && caret.atBlockStart() && LinePieces::continuesLine(block)) {
        caret.setPosition(caret.position() - 1);
        caret.deletePreviousChar();
        editor.setTextCursor(caret);
        return Outcome::Done;
    }
    const QTextBlock next = block.next();
    const bool beforePieceBreak = caret.atBlockEnd() && next.isValid() && LinePieces::continuesLine(next);
    if (key == Qt::Key_Delete && beforePieceBreak) {
        caret.setPosition(next.position());
        caret.deleteChar();
        editor.setTextCursor(caret);
        return Outcome::Done;
    }
    // A tab is typed over a character as a letter is, so it must not take a line end either.
    const bool typesACharacter = !event->text().isEmpty()
        && (event->text().at(0).isPrint() || event->text().at(0) == QLatin1Char('\t'));
    if (!editor.overwriteMode() || !typesACharacter)
        return Outcome::NotMine;
    if (beforePieceBreak) {
        caret.setPosition(next.position());
        editor.setTextCursor(caret);
        return Outcome::NotMine;
    }
    if (grouped && editor.document()->characterAt(caret.position()) == QChar(LineSeparator))
        return Outcome::InsertInstead;
    return Outcome::NotMine;
}

bool LineKeys::holdsAlready(const QTextCursor& caret, const QString& lines) const
{
    if (!caret.hasSelection() || !lines.contains(QLatin1Char('\n')))
        return false;
    const QTextDocument& document = *editor.document();
    // A piece's break shows as a line's but is none.
    for (QTextBlock block = document.findBlock(caret.selectionStart()).next();
         block.isValid() && block.position() <= caret.selectionEnd(); block = block.next()) {
        if (LinePieces::continuesLine(block))
            return false;
    }
    QString selected = caret.selectedText();
    selected.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    if (grouped)
        selected.replace(QChar(LineSeparator), QLatin1Char('\n'));
    return selected == lines;
}

void LineKeys::insertLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    if (grouped)
        lines.replace(QChar(LineSeparator), QLatin1Char('\n'));
    QTextCursor caret = editor.textCursor();
    // Lines put over the same lines change nothing, not even where a line's end was; the undo
    // step is made all the same, as a plain editor makes it.
    std::vector<QTextBlockFormat> kept;
    if (holdsAlready(caret, lines)) {
        for (QTextBlock block = editor.document()->findBlock(caret.selectionStart());
             block.isValid() && block.position() <= caret.selectionEnd(); block = block.next())
            kept.push_back(block.blockFormat());
    }
    const int firstKept = editor.document()->findBlock(caret.selectionStart()).blockNumber();
    caret.beginEditBlock();
    if (caret.hasSelection()) {
        LineJoin join(*editor.document(), caret.selectionStart(), caret.selectionEnd());
        caret.removeSelectedText();
        join.finish(caret.position());
    }
    if (!lines.contains(QLatin1Char('\n'))) {
        caret.insertText(lines);
    } else {
        // As text, not as a fragment as the editor pastes: Qt joins the undo steps of what is typed
        // or deleted next to text by how it keeps the text, and that of a fragment joins them where
        // a plain editor's typing does not.
        QTextBlock lineEnd = caret.block();
        while (lineEnd.next().isValid() && LinePieces::continuesLine(lineEnd.next()))
            lineEnd = lineEnd.next();
        const std::optional<LineEnd> end = BlockLineEnd::stored(lineEnd);
        const bool piecesFollow = lineEnd != caret.block();
        const int firstBlock = caret.blockNumber();
        QTextBlockFormat broken = caret.blockFormat();
        caret.insertText(lines);
        // Every line put in ends as the line broken did; the last goes on with its pieces.
        QTextBlock block = editor.document()->findBlockByNumber(firstBlock);
        for (QTextCursor marking(block); block.isValid() && block.blockNumber() <= caret.blockNumber(); block = block.next()) {
            QTextBlockFormat format = block.blockNumber() == firstBlock ? broken : QTextBlockFormat();
            BlockLineEnd::store(format, block.blockNumber() == caret.blockNumber() && piecesFollow ? std::nullopt : end);
            marking.setPosition(block.position());
            marking.setBlockFormat(format);
        }
    }
    QTextCursor restoring(editor.document()->findBlockByNumber(firstKept));
    for (const QTextBlockFormat& format : kept) {
        restoring.setBlockFormat(format);
        restoring.movePosition(QTextCursor::NextBlock);
    }
    caret.endEditBlock();
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
}

void LineKeys::selectLine(int position)
{
    const DocumentLines lines(*editor.document(), grouped);
    QTextCursor line(editor.document());
    line.setPosition(lines.lineStart(position));
    line.setPosition(lines.afterLineEnd(position), QTextCursor::KeepAnchor);
    editor.setTextCursor(line);
}
