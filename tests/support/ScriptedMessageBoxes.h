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
    };

    MessageButton ask(QWidget* parent, MessageKind kind, const QString& text,
        const std::vector<MessageButton>& buttons) override;

    // Answers for the next boxes, in order; once they run out every box is answered with its
    // first button.
    void answerWith(std::initializer_list<MessageButton> next) { answers.insert(answers.end(), next); }
    // Runs while a box is "open", as the user could act while a real modal box waits.
    std::function<void()> whileShown;

    std::vector<Shown> shown;
    QStringList texts() const;

private:
    std::deque<MessageButton> answers;
};
