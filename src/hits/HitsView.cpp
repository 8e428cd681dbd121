/*
 * Turns the copy shortcut, and Enter on a valid current row, into signals for the owner; every
 * other key, Enter without a current row included, keeps QListView's own handling.
 */
#include "hits/HitsView.h"

#include <QKeyEvent>

HitsView::HitsView(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLayoutMode(QListView::Batched);
    setBatchSize(4096);
}

void HitsView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit openRequested(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}
