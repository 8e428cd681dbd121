/*
 * Queues key presses through an application-wide event filter while a command waits, and replays
 * them from the event loop afterwards. The filter stays in place during the replay, and the giving
 * flag lets the replayed events pass it instead of being queued again. drop() ends every round: it
 * empties the queue and removes the filter.
 */
#include "viewer/HeldKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>

HeldKeys::HeldKeys(QWidget& editor)
    : QObject(&editor)
    , editor(editor)
{
}

HeldKeys::~HeldKeys()
{
    if (holding)
        qApp->removeEventFilter(this);
}

void HeldKeys::hold()
{
    if (holding)
        return;
    holding = true;
    qApp->installEventFilter(this);
}

void HeldKeys::giveSoon()
{
    if (keys.empty()) {
        drop();
        return;
    }
    // A zero timer fires only when control is back in the event loop, after the running command
    // has returned; until then the filter goes on collecting.
    QTimer::singleShot(0, this, &HeldKeys::give);
}

bool HeldKeys::drop()
{
    const bool hadKeys = !keys.empty();
    keys.clear();
    if (holding)
        qApp->removeEventFilter(this);
    holding = false;
    return hadKeys;
}

bool HeldKeys::isForTheEditorsWindow(const QObject* receiver) const
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    if (window == editor.window())
        return true;
    // A progress dialog is a window of its own, so it is recognised by its parent. Other dialogs
    // keep their keys.
    return qobject_cast<const QProgressDialog*>(window) && window->parentWidget()
        && window->parentWidget()->window() == editor.window();
}

bool HeldKeys::eventFilter(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A click would start another command in the middle of the one that waits.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
        return !giving && isForTheEditorsWindow(receiver) && !qobject_cast<const QProgressDialog*>(static_cast<QWidget*>(receiver)->window());
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (giving || key->key() == Qt::Key_Escape || !isForTheEditorsWindow(receiver))
        return false;
    // Only presses are queued. Releases are swallowed, since give() makes one for each press it
    // sends.
    if (type == QEvent::KeyPress) {
        QObject* target = receiver;
        if (qobject_cast<const QProgressDialog*>(static_cast<QWidget*>(receiver)->window()))
            target = &editor;
        // Qt's event does not outlive its delivery, so a copy is kept.
        keys.push_back(Key{target, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(key->clone()))});
    }
    return true;
}

void HeldKeys::give()
{
    // Keys that come while these are given, a save's events for one, follow them.
    const QList<QAction*> actions = editor.window()->findChildren<QAction*>();
    while (!keys.empty()) {
        // Taken out of the queue before it is sent, because handling it can add keys or call
        // drop().
        Key key = std::move(keys.front());
        keys.erase(keys.begin());
        if (!key.receiver)
            continue;
        QKeyEvent& press = *key.event;
        // As the window does: the widget may take a key that is also a shortcut, else the
        // shortcut's action runs.
        QKeyEvent shortcutOverride(QEvent::ShortcutOverride, press.key(), press.modifiers(), press.text());
        // Key events start out accepted; without this each key would seem taken by the widget and
        // no shortcut would run.
        shortcutOverride.ignore();
        giving = true;
        QApplication::sendEvent(key.receiver, &shortcutOverride);
        giving = false;
        const QKeySequence pressed(press.keyCombination());
        const auto action = std::find_if(actions.begin(), actions.end(), [&](const QAction* candidate) {
            return candidate->isEnabled() && candidate->shortcuts().contains(pressed);
        });
        // The action runs with giving off, so keys pressed while it works are queued behind the
        // others.
        if (!shortcutOverride.isAccepted() && action != actions.end()) {
            (*action)->trigger();
            continue;
        }
        QKeyEvent release(QEvent::KeyRelease, press.key(), press.modifiers(), press.text());
        giving = true;
        QApplication::sendEvent(key.receiver, &press);
        // The press may have destroyed its receiver.
        if (key.receiver)
            QApplication::sendEvent(key.receiver, &release);
        giving = false;
    }
    drop();
}
