#pragma once

#include <QObject>

class QWidget;

// Switches the tool tips of one window on and off; the tips themselves stay set on the controls.
class HintSwitch : public QObject {
    Q_OBJECT

public:
    explicit HintSwitch(QWidget* window);

    bool isOn() const { return on; }
    void setOn(bool value) { on = value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    bool on = true;
};
