#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `size` stored at `position` (its frame's top left) should go: where it was,
// when a band as high as a title bar along its top lies on one of the screens, so that it can be
// grabbed and moved; otherwise as far inside the nearest screen as its size allows. Stored
// positions may hold any integer, so nothing here may overflow.
QPoint reachablePosition(QPoint position, QSize size, const QList<QRect>& screens);

// Moves a top-level window to `position`, or within reach of the user when that is off every
// screen (the screens' available areas).
void moveWithinReach(QWidget& window, QPoint position);
