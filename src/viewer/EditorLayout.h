#pragma once

#include <QPlainTextDocumentLayout>

// The editor's layout: Qt's plain text layout, except that a block changed by an edit is laid
// out here. Qt's looks for the widest line of the whole text when its widest block gets
// narrower, which lays out every block of the document: 1.6 s and 2.4 GB for a file of 7.5
// million lines a block each, at the first Delete on the first line. Here the width of the text
// only grows, as a scroll range a little wide until the next open.
class EditorLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    // More blocks changed at once, a part of the file loaded, are laid out when shown.
    static constexpr int MostBlocksLaidOutAtOnce = 256;

    explicit EditorLayout(QTextDocument* document);

    QSizeF documentSize() const override;
    // The block's layout, laid out first if it was not yet.
    static const QTextLayout* laidOut(const QTextBlock& block);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut(const QTextBlock& block);

    int blocks;
    qreal widest = 0;
};
