#include "search/WindowKeys.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

WindowKeys::WindowKeys(QWidget& window, QPushButton* find, QGroupBox* textToFind, QComboBox* text,
    QMenuBar* bar, QMenu* fileMenu)
    : QObject(&window)
    , window(window)
    , find(find)
    , textToFind(textToFind)
    , text(text)
    , bar(bar)
    , fileMenu(fileMenu)
{
    // The window sees a key press only once no control took it: a line edit or a list that
    // ignores Enter passes it up, an open drop-down list keeps it.
    window.installEventFilter(this);
    // Their mnemonics arrive as shortcut events; Find's would only take the focus, since the
    // key is ambiguous while the menu bar holds it too.
    find->installEventFilter(this);
    textToFind->installEventFilter(this);
}

bool WindowKeys::isEnter(const QEvent* event) const
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window && isEnter(event)) {
        if (auto* focused = qobject_cast<QPushButton*>(window.focusWidget()))
            focused->animateClick();
        else if (find->isEnabled())
            find->click();
        return true;
    }
    if (event->type() != QEvent::Shortcut)
        return false;
    if (watched == find) {
        bar->setActiveAction(fileMenu->menuAction());
        return true;
    }
    if (watched == textToFind) {
        text->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}
