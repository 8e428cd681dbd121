#pragma once

#include <QObject>

class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// The main window's keys, as in a dialog on any desktop:
// - Enter presses Find, the default button, unless another button has the focus (which then
//   takes the key itself) or a control uses the key: an open drop-down list only picks its entry.
// - "&Find" and "&File" share Alt+F, and the menu bar's mnemonic wins: one press opens the File
//   menu, and Find is pressed by Enter and its click only.
// - Alt+T ("&Text To Find") always puts the focus into the text, not back on whichever control
//   of its group had it last.
class WindowKeys : public QObject {
    Q_OBJECT

public:
    WindowKeys(QWidget& window, QPushButton* find, QGroupBox* textToFind, QComboBox* text,
        QMenuBar* bar, QMenu* fileMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEnter(const QEvent* event) const;

    QWidget& window;
    QPushButton* find;
    QGroupBox* textToFind;
    QComboBox* text;
    QMenuBar* bar;
    QMenu* fileMenu;
};
