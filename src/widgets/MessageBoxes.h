#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QWidget;

enum class MessageKind {
    Plain,
    Error,
    Information,
    Confirmation,
    Warning
};
enum class MessageButton {
    Ok,
    Yes,
    No,
    Cancel,
    All
};

// Every message box of the program goes through this interface, so that tests can answer the
// boxes and read their exact texts and buttons.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows a modal box and returns the button the user chose; closing the box without a choice
    // answers with the box's escape button (Cancel, No or OK, in that order of preference).
    virtual MessageButton ask(QWidget* parent, MessageKind kind, const QString& text,
        const std::vector<MessageButton>& buttons)
        = 0;

    void showMessage(QWidget* parent, const QString& text)
    {
        ask(parent, MessageKind::Plain, text, {MessageButton::Ok});
    }
    void showError(QWidget* parent, const QString& text)
    {
        ask(parent, MessageKind::Error, text, {MessageButton::Ok});
    }
    // A plain message with OK and a check box under its text; true when the user ticked it.
    virtual bool showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText) = 0;
};

// The answer of a box closed without a choice: Cancel, No or OK, in that order of preference.
MessageButton escapeButton(const std::vector<MessageButton>& buttons);

// The real boxes: QMessageBox with the given buttons and no pictures on them.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageButton ask(QWidget* parent, MessageKind kind, const QString& text,
        const std::vector<MessageButton>& buttons) override;
    bool showMessageWithCheckBox(QWidget* parent, const QString& text, const QString& checkBoxText) override;
};
