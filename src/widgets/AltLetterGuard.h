#pragma once

#include <QObject>

// Keeps a letter pressed with Alt out of every edit, list and tree of the application. Qt types
// Alt+Q into a text box, or jumps a list to "q", when no mnemonic takes the key; the program's
// windows, like other desktop programs, take Alt+letter as a command only. Menus keep the key.
class AltLetterGuard : public QObject {
    Q_OBJECT

public:
    // Watches every widget of the running application.
    explicit AltLetterGuard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
