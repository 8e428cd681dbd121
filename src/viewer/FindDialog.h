#pragma once

#include "viewer/FindOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The modeless find dialog, or with Kind::Replace the replace dialog. Its buttons report through
// OnFind and OnReplace with the option of the pressed button added to Options.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind {
        Find,
        Replace
    };
    FindDialog(Kind kind, QWidget* parent);

    QString FindText() const;
    void setFindText(const QString& text);
    QString ReplaceText() const;
    void setReplaceText(const QString& text);
    FindOptions Options() const { return options; }
    void setOptions(FindOptions value);
    void addOption(FindOption option) { options |= option; }

    // Shows the dialog, or brings it back into view when it is open.
    void Execute();

signals:
    void OnFind();
    void OnReplace();

private:
    QGroupBox* makeDirection();
    void connectButtons(QPushButton* cancel);
    void readControls(FindOptions pressed);
    void updateButtons();

    Kind kind;
    FindOptions options = frDown;
    QLineEdit* edtFindText = nullptr;
    QLineEdit* edtReplaceText = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
};
