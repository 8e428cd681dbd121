/*
 * Stands in for real message boxes: each call records what the box would say, lets the test act
 * through whileShown and returns a scripted answer without waiting.
 */
#include "support/ScriptedMessageBoxes.h"

MessageButton ScriptedMessageBoxes::ask(QWidget*, MessageKind kind, const QString& text,
    const std::vector<MessageButton>& buttons)
{
    // Recorded before the hook runs, so the hook can look at this box; answers it adds still count
    // for it.
    shown.push_back({kind, text, buttons, {}});
    if (whileShown)
        whileShown();
    if (answers.empty())
        return buttons.empty() ? MessageButton::Ok : buttons.front();
    const MessageButton answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedMessageBoxes::showMessageWithCheckBox(QWidget*, const QString& text, const QString& checkBoxText)
{
    shown.push_back({MessageKind::Plain, text, {MessageButton::Ok}, checkBoxText});
    if (whileShown)
        whileShown();
    return tickCheckBoxes;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList all;
    for (const Shown& box : shown)
        all.append(box.text);
    return all;
}
