#pragma once

#include <QObject>

#include <functional>

class QWidget;

// While it lives, Esc pressed anywhere in a window calls a handler instead of reaching the
// window's controls. It watches the application's key events rather than holding a shortcut,
// as a shortcut needs its window to be the active one, which a window that has just closed a
// modal box is not on every desktop.
class EscapeKeyWatch : public QObject {
    Q_OBJECT

public:
    EscapeKeyWatch(QWidget& window, std::function<void()> pressed);
    ~EscapeKeyWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window;
    std::function<void()> pressed;
};
