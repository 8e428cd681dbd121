#pragma once

#include "widgets/MessageBoxes.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Answers the program's message boxes from a script and keeps what each box said.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        std::vector<MessageButton> buttons;
        QString checkBox; // the text of its check box, if it has one
    };

    MessageButton ask(QWidget* parent, MessageKind kind, const QString& text,
        const std::vector<MessageButton>& buttons) override;
    bool showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText) override;

    // Answers for the next boxes, in order; once they run out every box is answered with its
    // first button.
    void answerWith(std::initializer_list<MessageButton> next) { answers.insert(answers.end(), next); }
    // Runs while a box is "open", as the user could act while a real modal box waits.
    std::function<void()> whileShown;
    // Whether the user ticks the check box of a box that has one.
    bool tickCheckBoxes = false;

    std::vector<Shown> shown;
    QStringList texts() const;

private:
    std::deque<MessageButton> answers;
};
