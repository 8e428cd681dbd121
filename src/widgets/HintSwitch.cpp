#include "widgets/HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

HintSwitch::HintSwitch(QWidget* window)
    : QObject(window)
    , window(window)
{
    // Tool tips of menus and child widgets all pass through the application, so one filter
    // there sees every tip the window would show.
    qApp->installEventFilter(this);
}

bool HintSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (on || event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    return static_cast<QWidget*>(watched)->window() == window;
}
