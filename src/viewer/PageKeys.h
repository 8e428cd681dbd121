#pragma once

#include <QTextBlock>

#include <optional>

class QKeyEvent;
class QPlainTextEdit;
class QTextCursor;

// Page Up and Page Down, and their Shift forms, as a bare editor of one block per line moves
// them, row by row: the rows of a page, the top row it scrolls to, and the caret moved until it
// is as far below the top as before, that height kept from one page key to the next. Qt's own,
// which counts in blocks and then in the lines of the block it stops in, scrolled a block of
// lines joined by U+2028 to a pixel short of where the same lines as blocks go, and its caret
// then went a line further. A line held in pieces is as many rows as it shows.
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
