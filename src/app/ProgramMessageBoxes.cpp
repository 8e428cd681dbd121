/*
 * Forwards each box to the screen or, once unattended is set, prints its text and answers for the
 * user. The flag is tested again after the box returns, because sayOnStandardError can run from
 * the box's own event loop while the call waits.
 */
#include "app/ProgramMessageBoxes.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void writeToStandardError(const QString& text)
{
    const QString line = QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

MessageButton ProgramMessageBoxes::ask(QWidget* parent, MessageKind kind, const QString& text,
    const std::vector<MessageButton>& buttons)
{
    if (!unattended) {
        const MessageButton answer = screen.ask(parent, kind, text, buttons);
        // A signal that closed the box ended the program before anyone read it.
        if (!unattended)
            return answer;
    }
    writeToStandardError(text);
    return escapeButton(buttons);
}

bool ProgramMessageBoxes::showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText)
{
    if (!unattended) {
        const bool ticked = screen.showMessageWithCheckBox(parent, text, checkBoxText);
        // A tick made before the signal closed the box is dropped, and the answer is false.
        if (!unattended)
            return ticked;
    }
    writeToStandardError(text);
    return false;
}
