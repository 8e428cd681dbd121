#pragma once

#include <QFontDialog>

class MessageBoxes;

// The font dialog of the user options: scalable faces only, and only a face that exists in the
// size of 10 points is taken; any other choice is refused with a message and the dialog stays.
class TenPointFontDialog : public QFontDialog {
    Q_OBJECT

public:
    static constexpr int OnlySize = 10;

    TenPointFontDialog(MessageBoxes& messageBoxes, QWidget* parent);

    void done(int result) override;

private:
    MessageBoxes& boxes;
};
