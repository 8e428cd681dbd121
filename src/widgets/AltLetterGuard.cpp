#include "widgets/AltLetterGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

AltLetterGuard::AltLetterGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

// Only the key press that is left once shortcuts have had their turn: a mnemonic that matches
// never gets this far.
bool AltLetterGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || qobject_cast<QMenu*>(watched) != nullptr
        || qobject_cast<QMenuBar*>(watched) != nullptr)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier)
        && !modifiers.testFlag(Qt::MetaModifier) && !key->text().isEmpty() && key->text().at(0).isPrint();
}
