/*
 * Makes, names, parses and plays the user actions that two editors must answer alike. randomSteps
 * draws a sequence from a seed, stepsText writes it as one line for a failure message, and
 * parsedSteps reads such a line back for a replay. Each step is then played twice through the
 * applyTo overloads, which share applyToEither for what both editors take the same way. The viewer
 * must take a step before the reference does: its Copy or Cut fills viewerCopy, which both sides
 * paste later. viewerCopy and pastedSeparatorBreaksLines outlive a sequence, so the caller sets
 * them afresh before each one.
 */
#pragma once

#include "viewer/TextFileEditor.h"

#include <QAbstractUndoItem>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include <optional>
#include <random>
#include <vector>

// One step of the differential test, which the viewer's editor and the reference each take as
// a user would give it: keys and clicks, the clipboard's text pasted, Replace All (match case).
struct Step {
    // The kind tells which fields count: Key reads key and repeat, Type and Paste read text,
    // ReplaceAll reads text and replacement, and TripleClick and PasteCopied read none.
    enum class Kind {
        Key,
        Type,
        TripleClick,
        Paste,
        PasteCopied,
        ReplaceAll
    };
    Kind kind = Kind::Key;
    QKeyCombination key;
    int repeat = 1;
    QString text; // typed, pasted, or the text to replace
    QString replacement;

    // For the kinds that carry text; key and repeat keep their defaults.
    static Step with(Kind kind, const QString& text, const QString& replacement = {})
    {
        Step step;
        step.kind = kind;
        step.text = text;
        step.replacement = replacement;
        return step;
    }
    // testFlag rather than equality lets Ctrl+Shift+Z count as well as Ctrl+Z. The test needs both
    // told apart from edits, since the reference then restores its line ends instead of following
    // the change.
    bool isUndoOrRedo() const
    {
        return kind == Kind::Key && key.key() == Qt::Key_Z && key.keyboardModifiers().testFlag(Qt::ControlModifier);
    }
    QString name() const;
    void applyTo(TextFileEditor& viewer) const;
    void applyTo(QPlainTextEdit& reference) const;

private:
    void applyToEither(QPlainTextEdit& editor) const;
};

namespace DifferentialSteps {

inline QString viewerCopy; // what the viewer's last Copy or Cut put on the clipboard
// A file whose short lines share blocks holds no U+2028 as a character: the viewer takes a
// pasted one for a line break, as it takes one pasted "\n".
inline bool pastedSeparatorBreaksLines = false;

// Keeps a step's name on one line. Quotes, a comma followed by a space, and a backslash before
// "n", "r" or "u2028" are not escaped, so a step's texts must hold none of these if parsedSteps is
// to read them back.
inline QString escaped(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")).replace(QChar(u'\u2028'), QStringLiteral("\\u2028"));
}

inline QString unescaped(QString text)
{
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\u2028"), QString(QChar(u'\u2028')));
}

inline void tripleClick(QPlainTextEdit& editor)
{
    // The clicks go to a point of the viewport, so the caret has to be scrolled into it first.
    editor.ensureCursorVisible();
    const QPoint at = editor.cursorRect().center();
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // A further press at the same place soon after a double click is what Qt takes for a triple
    // click.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// An undo item that does nothing when undone or redone; its presence on the undo stack is all that
// replaceAll needs.
struct NoChange : QAbstractUndoItem {
    void undo() override {}
    void redo() override {}
};

// Replace All as the viewer does it, on the reference's raw text.
inline void replaceAll(QPlainTextEdit& editor, const QString& text, const QString& replacement)
{
    // One U+2029 after each block makes an index into raw equal to a document position, so what
    // indexOf finds can be given to setPosition as it is.
    QString raw;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        raw.append(block.text()).append(QChar(u'\u2029'));
    const QTextCursor caret = editor.textCursor();
    // Only matches from the caret to the end are replaced. A selection that is itself a match
    // counts too: with "ab" selected at 4 to 6 and "ab" sought, the search starts at 4, otherwise
    // at 6.
    int from = caret.selectionEnd();
    if (caret.hasSelection() && QStringView(raw).mid(caret.selectionStart(), caret.selectionEnd() - caret.selectionStart()) == text)
        from = caret.selectionStart();
    std::vector<int> found;
    // Matches do not overlap, as the search goes on after the whole of the last one. The text must
    // not be empty, or the search would stay where it is.
    for (qsizetype at = raw.indexOf(text, from); at >= 0; at = raw.indexOf(text, at + text.size()))
        found.push_back(int(at));
    if (found.empty())
        return;
    QTextCursor editing(editor.document());
    // One edit block makes all the replacements a single undo step.
    editing.beginEditBlock();
    // From last to first, so that a replacement of another length does not shift the positions
    // still to be visited.
    for (auto at = found.rbegin(); at != found.rend(); ++at) {
        editing.setPosition(*at);
        editing.setPosition(*at + int(text.size()), QTextCursor::KeepAnchor);
        editing.insertText(replacement);
    }
    // Replace All is a step of its own: the text typed after it does not join it, as it would
    // join a step that ends with text inserted before the caret.
    editor.document()->appendUndoItem(new NoChange);
    editing.endEditBlock();
    QTextCursor after(editor.document());
    // The caret goes after the last replacement, whose start has moved by the change in length of
    // each match before it. With "e" replaced by "[e]" at 3, 7 and 10, that is 10 + 2 * 2 + 3 =
    // 17.
    after.setPosition(found.back() + int(found.size() - 1) * int(replacement.size() - text.size()) + int(replacement.size()));
    editor.setTextCursor(after);
}

} // namespace DifferentialSteps

// The form parsedSteps reads, so the two must change together. PortableText keeps key names the
// same on each platform and in each language; a repeated key reads as "Down*12".
inline QString Step::name() const
{
    using DifferentialSteps::escaped;
    switch (kind) {
    case Kind::Key:
        return QKeySequence(key).toString(QKeySequence::PortableText) + (repeat > 1 ? QStringLiteral("*%1").arg(repeat) : QString());
    case Kind::Type:
        return QStringLiteral("Type \"%1\"").arg(escaped(text));
    case Kind::TripleClick:
        return QStringLiteral("Triple-click");
    case Kind::Paste:
        return QStringLiteral("Paste \"%1\"").arg(escaped(text));
    case Kind::PasteCopied:
        return QStringLiteral("Paste copied");
    case Kind::ReplaceAll:
        return QStringLiteral("Replace All \"%1\" by \"%2\"").arg(escaped(text), escaped(replacement));
    }
    return {};
}

inline void Step::applyToEither(QPlainTextEdit& editor) const
{
    switch (kind) {
    case Kind::Key:
        for (int time = 0; time < repeat; ++time)
            QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
        break;
    case Kind::Type:
        // Each character is sent as the text of a key event with no key code, so that letters such
        // as "Ж" need no key of their own.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        break;
    case Kind::TripleClick:
        DifferentialSteps::tripleClick(editor);
        break;
    case Kind::Paste:
    case Kind::PasteCopied:
        // Only the viewer gets here, since the reference's applyTo handles pastes itself. Setting
        // the clipboard again matters for PasteCopied: the reference's own Copy or an earlier
        // Paste may have overwritten it.
        QGuiApplication::clipboard()->setText(kind == Kind::Paste ? text : DifferentialSteps::viewerCopy);
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        break;
    // Both applyTo overloads handle Replace All before they call this.
    case Kind::ReplaceAll:
        break;
    }
}

inline void Step::applyTo(TextFileEditor& viewer) const
{
    if (kind == Kind::ReplaceAll) {
        viewer.replace(text, replacement, SearchChoices{false, false, true, false}, true);
        return;
    }
    applyToEither(viewer);
    // Read at once, before the reference takes the same key and puts its own copy on the
    // clipboard.
    if (kind == Kind::Key && (key.key() == Qt::Key_C || key.key() == Qt::Key_X) && key.keyboardModifiers() == Qt::ControlModifier)
        DifferentialSteps::viewerCopy = QGuiApplication::clipboard()->text();
}

// A bare editor does not switch to overwriting on Insert; the viewer does, as most text editors do.
// The reference pastes the clipboard's plain text as a bare editor does, but by inserting it, so
// that Qt tells the change as the text it replaced (see Reference).
inline void Step::applyTo(QPlainTextEdit& reference) const
{
    if (kind == Kind::ReplaceAll) {
        DifferentialSteps::replaceAll(reference, text, replacement);
    } else if (kind == Kind::Key && key == QKeyCombination(Qt::Key_Insert)) {
        reference.setOverwriteMode(!reference.overwriteMode());
    } else if (kind == Kind::Paste || kind == Kind::PasteCopied) {
        QString pasted = kind == Kind::Paste ? text : DifferentialSteps::viewerCopy;
        // Inserting an empty text would still remove the selection, so an empty paste stops here.
        if (pasted.isEmpty())
            return;
        if (DifferentialSteps::pastedSeparatorBreaksLines)
            pasted.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        // textCursor() gives a copy, so the caret is set back on the editor after the insertion.
        QTextCursor caret = reference.textCursor();
        caret.beginEditBlock(); // an undo step of its own, as a paste is
        caret.insertText(pasted);
        caret.endEditBlock();
        reference.setTextCursor(caret);
        reference.ensureCursorVisible();
    } else {
        applyToEither(reference);
    }
}

namespace DifferentialSteps {

// The same seed gives the same steps with one standard library; the standard fixes the engine's
// numbers but not those of the distributions. The length is 1 to longest, so longest must be at
// least 1.
inline std::vector<Step> randomSteps(std::uint32_t seed, int longest)
{
    std::mt19937 random(seed);
    // An index from 0 to count - 1; count must not be 0.
    const auto pick = [&random](auto count) { return std::uniform_int_distribution<std::size_t>(0, std::size_t(count) - 1)(random); };
    const Qt::Key moves[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
        Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::Key controlMoves[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
    const QString typed[] = {QStringLiteral("x"), QStringLiteral("XYZ"), QStringLiteral(" "), QString::fromUtf8("é"), QString::fromUtf8("Ж")};
    const QString pasted[] = {QStringLiteral("p\nq"), QStringLiteral("p\r\nq\r\n"), QStringLiteral("p\u2028q"), QStringLiteral("\n")};
    const QString needles[] = {QStringLiteral("e"), QStringLiteral("alpha"), QStringLiteral("ab"), QStringLiteral("gh a")};
    const QString replacements[] = {QString(), QStringLiteral("E"), QStringLiteral("[e]")};
    // The weights: moving and typing most, at line ends and starts often.
    const std::discrete_distribution<int> choose({10, 5, 2, 6, 6, 3, 14, 4, 7, 2, 3, 2, 2, 4, 2, 4, 3, 2});
    std::vector<Step> steps(std::uniform_int_distribution<std::size_t>(1, std::size_t(longest))(random));
    // Each step starts as a Key pressed once, so the cases for single keys set only key.
    for (Step& step : steps) {
        // The number drawn is the weight's index, so weights and cases must keep the same order:
        // case 6 has 14 chances in 81, and the last weight, index 17, falls to default. The
        // distribution is copied because drawing from it is not const.
        switch (std::discrete_distribution<int>(choose)(random)) {
        case 0:
            step = Step::with(Step::Kind::Type, typed[pick(std::size(typed))]);
            break;
        case 1:
            step.key = Qt::Key_Return;
            break;
        case 2:
            step.key = Qt::Key_Tab;
            break;
        case 3:
            step.key = Qt::Key_Backspace;
            break;
        case 4:
            step.key = Qt::Key_Delete;
            break;
        case 5:
            step.key = Qt::Key_Insert;
            break;
        case 6:
            step.key = moves[pick(std::size(moves))];
            break;
        case 7:
            step.key = QKeyCombination(Qt::ControlModifier, controlMoves[pick(std::size(controlMoves))]);
            break;
        case 8:
            step.key = QKeyCombination(Qt::ShiftModifier, moves[pick(std::size(moves))]);
            break;
        case 9:
            step.key = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, controlMoves[pick(std::size(controlMoves))]);
            break;
        case 10:
            step.key = Qt::Key_Down;
            // 2 to 41 presses, enough to leave the lines first shown in a big file.
            step.repeat = int(pick(40)) + 2;
            break;
        case 11:
            step.kind = Step::Kind::TripleClick;
            break;
        case 12:
            step.key = QKeyCombination(Qt::ControlModifier, pick(2) ? Qt::Key_C : Qt::Key_X);
            break;
        case 13:
            step = Step::with(Step::Kind::Paste, pasted[pick(std::size(pasted))]);
            break;
        case 14:
            // This may come before any Copy or Cut; viewerCopy is then still empty and the
            // reference pastes nothing.
            step.kind = Step::Kind::PasteCopied;
            break;
        case 15:
            step.key = QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
            break;
        case 16:
            step.key = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
            break;
        default:
            step = Step::with(Step::Kind::ReplaceAll, needles[pick(std::size(needles))], replacements[pick(std::size(replacements))]);
        }
    }
    return steps;
}

inline QString stepsText(const std::vector<Step>& steps)
{
    QStringList names;
    for (const Step& step : steps)
        names << step.name();
    return names.join(QStringLiteral(", "));
}

// The steps as stepsText writes them; nothing when one is not known.
inline std::optional<std::vector<Step>> parsedSteps(const QString& text)
{
    std::vector<Step> steps;
    // Empty parts are skipped, so an empty text gives an empty sequence, not a failure.
    for (const QString& item : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QString name = item.trimmed();
        // Splitting at the quotes leaves the texts at odd places: Replace All "e" by "[e]" gives
        // five parts, with "e" at 1 and "[e]" at 3. The counts checked below turn away names with
        // a quote missing or too many.
        const QStringList quoted = name.split(u'"');
        Step step;
        if (name == QStringLiteral("Triple-click")) {
            step.kind = Step::Kind::TripleClick;
        } else if (name == QStringLiteral("Paste copied")) {
            step.kind = Step::Kind::PasteCopied;
        } else if (name.startsWith(QStringLiteral("Type \"")) && quoted.size() == 3) {
            step = Step::with(Step::Kind::Type, unescaped(quoted[1]));
        } else if (name.startsWith(QStringLiteral("Paste \"")) && quoted.size() == 3) {
            step = Step::with(Step::Kind::Paste, unescaped(quoted[1]));
        } else if (name.startsWith(QStringLiteral("Replace All \"")) && quoted.size() == 5) {
            step = Step::with(Step::Kind::ReplaceAll, unescaped(quoted[1]), unescaped(quoted[3]));
        } else {
            const QStringList repeated = name.split(u'*');
            const QKeySequence keys = QKeySequence::fromString(repeated.front(), QKeySequence::PortableText);
            // A step is one key with its modifiers; a name that gives no key, or a sequence of
            // several, makes the whole text unknown.
            if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
                return std::nullopt;
            step.key = keys[0];
            // "Down*12" gives 12. A count that is no number reads as 0 and is raised to 1, so the
            // key is pressed at least once.
            step.repeat = repeated.size() > 1 ? std::max(1, repeated[1].toInt()) : 1;
        }
        steps.push_back(step);
    }
    return steps;
}

} // namespace DifferentialSteps
