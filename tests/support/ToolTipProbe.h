#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

// Asks a control for its tool tip as a hovering mouse would, and says whether one came up.
inline bool toolTipShows(QWidget* control)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(control, &event);
    const bool visible = QToolTip::isVisible();
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        qWarning("tool tip stayed up");
    return visible;
}
