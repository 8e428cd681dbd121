#pragma once

#include "widgets/MessageBoxes.h"

// The program's message boxes: shown on the screen until a signal has ended the program. From
// then on nobody may be there to click OK, so each text goes to standard error instead and every
// box is answered as if closed without a choice; so is the box the signal closed, whose text
// goes to standard error too.
class ProgramMessageBoxes final : public MessageBoxes {
public:
    explicit ProgramMessageBoxes(MessageBoxes& screen)
        : screen(screen) {}

    void sayOnStandardError() { unattended = true; }

    MessageButton ask(QWidget* parent, MessageKind kind, const QString& text,
        const std::vector<MessageButton>& buttons) override;
    bool showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText) override;

private:
    MessageBoxes& screen;
    bool unattended = false;
};
