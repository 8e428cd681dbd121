#include "search/WindowKeys.h"

#include "ui_TfrmRummageW.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

WindowKeys::WindowKeys(QWidget& window, Ui::TfrmRummageW& ui, QMenuBar* bar)
    : QObject(&window)
    , window(window)
    , ui(ui)
    , bar(bar)
{
    // The window sees a key press only once no control took it: a line edit or a list that
    // ignores Enter passes it up, an open drop-down list keeps it.
    window.installEventFilter(this);
    // Their mnemonics arrive as shortcut events; Find's would only take the focus, since the
    // key is ambiguous while the menu bar holds it too.
    ui.btnStartSearch->installEventFilter(this);
    ui.grpTextToFind->installEventFilter(this);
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
        else if (ui.btnStartSearch->isEnabled())
            ui.btnStartSearch->click();
        return true;
    }
    if (event->type() != QEvent::Shortcut)
        return false;
    if (watched == ui.btnStartSearch) {
        bar->setActiveAction(ui.F1->menuAction());
        return true;
    }
    if (watched == ui.grpTextToFind) {
        ui.cmbText->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}
