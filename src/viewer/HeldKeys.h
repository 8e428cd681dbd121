#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// Keeps the keys given to the editor's window while a command waits for the rest of a file,
// the progress dialog's too except Escape, which cancels the wait, and gives them afterwards in
// the order they came: a shortcut of one of the window's actions triggers it, any other key goes
// where it was aimed, or to the editor when it was aimed at the dialog. Clicks on the window
// meanwhile are dropped.
class HeldKeys : public QObject {
    Q_OBJECT

public:
    explicit HeldKeys(QWidget& editor);
    ~HeldKeys() override;

    void hold();
    // Gives the keys once the command that waited has run; keys that come meanwhile follow them.
    void giveSoon();
    // Forgets the keys; true when there were any.
    bool drop();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void give();
    bool isForTheEditorsWindow(const QObject* receiver) const;

    struct Key {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };
    QWidget& editor;
    std::vector<Key> keys;
    bool holding = false;
    bool giving = false; // the key sent now is one of these
};
