/*
 * Lays out the find or the replace dialog in one constructor and translates between its controls
 * and the option flags. setOptions copies flags to the controls; the way back runs only when a
 * command button is pressed, so Options() does not follow a check box ticked in between. Each
 * command button reads the controls before it emits its signal, so that the receiver finds the
 * current choices. Controls that one kind of dialog lacks stay null, and the code that uses them
 * tests for that.
 */
#include "viewer/FindDialog.h"

#include "base/TextLimit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The button has no parent here; it gets the dialog as parent, and so its owner, once the column
// is added to the dialog's layout.
QPushButton* addButton(QVBoxLayout* column, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    column->addWidget(button);
    return button;
}

QLineEdit* addTextRow(QGridLayout* grid, int row, const QString& caption, const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    // The limit holds for text set by code too: QLineEdit cuts what is longer.
    edit->setMaxLength(int(TextLimit));
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    return edit;
}

} // namespace

FindDialog::FindDialog(Kind dialogKind, QWidget* parent)
    : QDialog(parent)
    , kind(dialogKind)
{
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    auto* grid = new QGridLayout;
    edtFindText = addTextRow(grid, 0, QStringLiteral("Fi&nd what:"), "edtFindText");
    // The check boxes take the next free row: 2 below the replacement text, 1 without it.
    int row = 1;
    if (replacing)
        edtReplaceText = addTextRow(grid, row++, QStringLiteral("Re&place with:"), "edtReplaceText");
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"));
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkWholeWord);
    checks->addWidget(chkMatchCase);
    checks->addStretch();
    grid->addLayout(checks, row, 0, 1, 2);
    if (!replacing)
        grid->addWidget(makeDirection(), row, 2, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    btnFindNext = addButton(buttons, QStringLiteral("&Find Next"), "btnFindNext");
    // Enter in a text field presses this button.
    btnFindNext->setDefault(true);
    if (replacing) {
        btnReplace = addButton(buttons, QStringLiteral("&Replace"), "btnReplace");
        btnReplaceAll = addButton(buttons, QStringLiteral("Replace &All"), "btnReplaceAll");
    }
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"), "btnCancel");
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtFindText->setMinimumWidth(220);
    connectButtons(cancel);
    // Needs the controls made above. The initial options hold only frDown, so a find dialog starts
    // with Down chosen.
    setOptions(options);
    updateButtons();
}

QGroupBox* FindDialog::makeDirection()
{
    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    direction->setObjectName(QStringLiteral("grpDirection"));
    rbUp = new QRadioButton(QStringLiteral("&Up"));
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"));
    rbDown->setObjectName(QStringLiteral("rbDown"));
    // The layout makes the group box the parent of both radio buttons, which is what makes them
    // exclude each other.
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(rbUp);
    directionRow->addWidget(rbDown);
    return direction;
}

void FindDialog::connectButtons(QPushButton* cancel)
{
    connect(edtFindText, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        readControls(frFindNext);
        emit OnFind();
    });
    // Both replace buttons are made together, so one test covers the two.
    if (btnReplace) {
        connect(btnReplace, &QPushButton::clicked, this, [this] {
            readControls(frReplace);
            emit OnReplace();
        });
        // Shares its signal with Replace; only frReplaceAll in the options tells the receiver
        // which was pressed.
        connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
            readControls(frReplaceAll);
            emit OnReplace();
        });
    }
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const { return edtFindText->text(); }
void FindDialog::setFindText(const QString& text) { edtFindText->setText(text); }
QString FindDialog::ReplaceText() const { return edtReplaceText ? edtReplaceText->text() : QString(); }

void FindDialog::setReplaceText(const QString& text)
{
    if (edtReplaceText)
        edtReplaceText->setText(text);
}

void FindDialog::setOptions(FindOptions value)
{
    options = value;
    chkWholeWord->setChecked(options.testFlag(frWholeWord));
    chkMatchCase->setChecked(options.testFlag(frMatchCase));
    if (rbDown) {
        // A checked radio button of an exclusive pair ignores setChecked(false). Checking its
        // partner is what clears it, so both calls are needed to cover both directions.
        rbDown->setChecked(options.testFlag(frDown));
        rbUp->setChecked(!options.testFlag(frDown));
    }
}

// The replace dialog has no direction choice: its frDown stays as it was set.
void FindDialog::readControls(FindOptions pressed)
{
    // Clears the last command as well as the two check box flags, else an earlier command would
    // stay set beside the new one. For example, 0x7 (down, find next, match case) with the case
    // box now unticked becomes 0x1 here, and pressing Replace makes it 0x11.
    options &= ~FindOptions(frFindNext | frReplace | frReplaceAll | frMatchCase | frWholeWord);
    if (rbDown)
        options.setFlag(frDown, rbDown->isChecked());
    options.setFlag(frMatchCase, chkMatchCase->isChecked());
    options.setFlag(frWholeWord, chkWholeWord->isChecked());
    options |= pressed;
}

void FindDialog::updateButtons()
{
    const bool hasText = !edtFindText->text().isEmpty();
    // Runs at each change of the search text, so no command can be pressed with an empty one. The
    // find dialog's two replace buttons are null and are skipped.
    for (QPushButton* button : {btnFindNext, btnReplace, btnReplaceAll}) {
        if (button)
            button->setEnabled(hasText);
    }
}

void FindDialog::Execute()
{
    show();
    // For a dialog already open show() does nothing, so it is raised and activated as well.
    // Selecting the old text lets typing replace it.
    raise();
    activateWindow();
    edtFindText->setFocus();
    edtFindText->selectAll();
}
