#pragma once

#include <QTextBlock>

#include <optional>

class QKeyEvent;
class QPlainTextEdit;
class QTextCursor;

// Page Up and Page Down, and their Shift forms, as a bare editor of one block per line moves
// them, row by row. Qt's editor counts a page in blocks and then in the lines of the block it
// stops in, and keeps the caret's height in the window from one page key to the next; in a block
// of lines joined by U+2028 it scrolls a pixel less than over as many blocks of a line each, and
// the caret then lands a line apart. Here every row is a line, wherever it is in a block.
class PageKeys {
public:
    // The editor's first row shown: a block and a line of its layout.
    PageKeys(QPlainTextEdit& editor, const QTextBlock& topBlock, int topLine);

    static bool isPageKey(const QKeyEvent* event);
    // `caretY` is the caret's height in the window that the page keys
    // keep while no other command moves the caret, as the editor keeps it.
    void move(const QKeyEvent* event, std::optional<qreal>& caretY);

private:
    struct Row {
        QTextBlock block;
        int line = 0;
        bool operator==(const Row&) const = default;
    };

    Row next(const Row& row) const;
    Row previous(const Row& row) const;
    bool isFirst(const Row& row) const;
    bool isLast(const Row& row) const;
    qreal height(const Row& row) const;
    Row rowOf(const QTextCursor& caret) const;
    // The top of `row` below the top of `top`, above it when negative.
    qreal yFrom(const Row& top, const Row& row) const;
    qreal offsetAt(const Row& top) const;
    Row scrollTo(const Row& row);
    void pageDown(QTextCursor& caret, bool select, qreal caretY);
    void pageUp(QTextCursor& caret, bool select, qreal caretY);

    QPlainTextEdit& editor;
    Row top;
};
