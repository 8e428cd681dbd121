/*
 * Builds QMessageBox dialogs from a message kind and a list of buttons, runs them modally and
 * translates the outcome back into a MessageButton. Small lookup functions supply icon, title,
 * caption and role, while addButtons creates the buttons and records which widget stands for which
 * answer. After exec() that map leads from the clicked widget to the result, and escapeButton
 * covers a box that ended without one.
 */
#include "widgets/MessageBoxes.h"

#include "base/AppInfo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QString titleFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QString::fromUtf8(AppInfo::ApplicationTitle);
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    }
    return {};
}

QString captionFor(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Yes:
        return QStringLiteral("&Yes");
    case MessageButton::No:
        return QStringLiteral("&No");
    case MessageButton::Cancel:
        return QStringLiteral("Cancel");
    case MessageButton::All:
        return QStringLiteral("&All");
    }
    return {};
}

QMessageBox::ButtonRole roleFor(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::AcceptRole;
    case MessageButton::Yes:
        return QMessageBox::YesRole;
    case MessageButton::No:
        return QMessageBox::NoRole;
    case MessageButton::Cancel:
        return QMessageBox::RejectRole;
    // Shares its role with Yes, so a role cannot tell the two apart; ask() identifies the answer
    // by widget instead.
    case MessageButton::All:
        return QMessageBox::YesRole;
    }
    return QMessageBox::AcceptRole;
}

void addButtons(QMessageBox& box, const std::vector<MessageButton>& buttons,
    std::map<QAbstractButton*, MessageButton>& answers)
{
    for (auto button : buttons) {
        QPushButton* shown = box.addButton(captionFor(button), roleFor(button));
        shown->setIcon({});
        answers.emplace(shown, button);
        // The order of the list matters: with {Yes, No, Cancel} the Enter key chooses Yes, while
        // the escape button is Cancel. A lone OK is both.
        if (button == buttons.front())
            box.setDefaultButton(shown);
        if (button == escapeButton(buttons))
            box.setEscapeButton(shown);
    }
}

} // namespace

// For {Yes, All} none of the preferred buttons is present, so the last one, All, is the answer; an
// empty list gives Ok.
MessageButton escapeButton(const std::vector<MessageButton>& buttons)
{
    for (auto preferred : {MessageButton::Cancel, MessageButton::No, MessageButton::Ok}) {
        if (std::find(buttons.begin(), buttons.end(), preferred) != buttons.end())
            return preferred;
    }
    return buttons.empty() ? MessageButton::Ok : buttons.back();
}

bool QtMessageBoxes::showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText)
{
    QMessageBox box(iconFor(MessageKind::Plain), titleFor(MessageKind::Plain), text, QMessageBox::NoButton, parent);
    std::map<QAbstractButton*, MessageButton> answers;
    addButtons(box, {MessageButton::Ok}, answers);
    auto* check = new QCheckBox(checkBoxText, &box);
    box.setCheckBox(check);
    box.exec();
    // The check box is a child of the box, so its state must be read before the box goes out of
    // scope. It counts however the box was closed.
    return check->isChecked();
}

MessageButton QtMessageBoxes::ask(QWidget* parent, MessageKind kind, const QString& text,
    const std::vector<MessageButton>& buttons)
{
    QMessageBox box(iconFor(kind), titleFor(kind), text, QMessageBox::NoButton, parent);
    std::map<QAbstractButton*, MessageButton> answers;
    addButtons(box, buttons, answers);
    box.exec();
    const auto chosen = answers.find(box.clickedButton());
    // A null or unknown clicked button misses the map and gets the same answer as the escape key.
    return chosen == answers.end() ? escapeButton(buttons) : chosen->second;
}
