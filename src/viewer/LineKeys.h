#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QPlainTextEdit;
class QTextCursor;

// What the viewer's editor does to lines, so that one line of the file is one line for every
// key and click, whether it shares a block with others (joined by U+2028, see BlockBuilder) or
// goes on in the pieces of a long line (see LinePieces), and ends as it did (see BlockLineEnd).
class LineKeys {
public:
    LineKeys(QPlainTextEdit& editor, bool grouped);

    // Home and End go to the start and end of the line, or of the row where a line separator
    // that is a character of the line breaks it, Shift too.
    bool moveInLine(const QKeyEvent* event);
    // A key that removes line ends removes them here, as the editor would, and the joined line
    // ends as its last part did (see LineJoin), in one undo step. Other edits are left to the
    // editor, so that typed characters still undo together.
    bool joinLines(const QKeyEvent* event);
    // Cut and Delete of the menus, by the same rule.
    void removeSelection();
    // The breaks between the pieces of a long line and the line separators of grouped lines are
    // no characters to the user: Backspace and Delete take the character beyond a break, and a
    // character typed over a line end is to be inserted, not written over it.
    enum class Outcome {
        NotMine,
        Done,
        InsertInstead
    };
    Outcome editInLine(const QKeyEvent* event);
    // Each line put in ends as the line it went into; in a file of grouped lines a line or
    // paragraph separator breaks the line too, where it would be one without saying so.
    void insertLines(const QString& text);
    // The line that holds `position` with its line end, as a plain editor's triple click
    // selects its block.
    void selectLine(int position);

private:
    void joinWith(const std::function<void(QTextCursor&)>& edit, const QString& typed = {});
    bool holdsAlready(const QTextCursor& caret, const QString& lines) const;

    QPlainTextEdit& editor;
    bool grouped;
};
