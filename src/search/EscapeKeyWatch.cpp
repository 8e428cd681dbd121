/*
 * Filters the application's events for as long as the object lives and turns a plain Esc press in
 * one window into a call of the handler.
 */
#include "search/EscapeKeyWatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

EscapeKeyWatch::EscapeKeyWatch(QWidget& window, std::function<void()> pressed)
    : window(window)
    , pressed(std::move(pressed))
{
    qApp->installEventFilter(this);
}

EscapeKeyWatch::~EscapeKeyWatch()
{
    qApp->removeEventFilter(this);
}

bool EscapeKeyWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // A modal box is a window of its own, so its widgets fail the last test and keep their Esc.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget || widget->window() != &window)
        return false;
    pressed();
    return true;
}
