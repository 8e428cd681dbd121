#include "dialogs/TfrmOptions.h"

#include "dialogs/TenPointFontDialog.h"
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "settings/UserOptions.h"
#include "ui_TfrmOptions.h"
#include "widgets/DesignedLook.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 363;
constexpr int ClientHeight = 194;
constexpr int FormPixelSize = 13;
constexpr int HistoryTextLength = 2;
// The "factory" options are the main window's first-start values.
const UserOptions Factory;
const QString FormFontName = QStringLiteral("Arial");

} // namespace

TfrmOptions::TfrmOptions(std::string iniFileName, bool showHints, MessageBoxes& messageBoxes,
    QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmOptions>())
    , iniFileName(std::move(iniFileName))
    , boxes(messageBoxes)
{
    showFontDialog = [](QFontDialog& dialog) { return dialog.exec(); };
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(pixelFont(FormFontName, FormPixelSize));
    setTextColour(this, Qt::black);
    ui->spnHistoryListSize->setMaxLength(HistoryTextLength);
    // The designed widths were measured in another face; a caption is never cut.
    for (QWidget* captioned : std::initializer_list<QWidget*>{ui->rbSaveWindow, ui->rbAlwaysCenter, ui->chkConfirmRemove})
        captioned->resize(std::max(captioned->width(), captioned->sizeHint().width()), captioned->height());
    hints = new HintSwitch(this);
    hints->setOn(showHints);

    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmOptions::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmOptions::btnCancelClick);
    connect(ui->btnDefaults, &QPushButton::clicked, this, &TfrmOptions::btnDefaultsClick);
    connect(ui->btnChange, &QPushButton::clicked, this, &TfrmOptions::btnChangeClick);

    FormCreate();
    centreOnScreen(*this);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::FormCreate()
{
    showOptions(UserOptions::read(IniFile(iniFileName).read()));
    okPressed = false;
}

void TfrmOptions::btnOKClick()
{
    // The four keys as one replacement of the file: all of them or none.
    UserOptions chosen;
    chosen.HistoryListSize = HistoryListSize();
    chosen.RemoveConfirm = ui->chkConfirmRemove->isChecked();
    chosen.SaveWindowPos = ui->rbSaveWindow->isChecked();
    chosen.FontName = FontName().toStdString();
    IniBatch batch;
    chosen.addTo(batch);
    try {
        IniFile(iniFileName).write(batch);
    } catch (const IniWriteError& error) {
        // The dialog stays open, so the user can try again or cancel.
        boxes.showError(this, QString::fromStdString(error.userMessage()));
        return;
    }
    okPressed = true;
    accept();
}

void TfrmOptions::btnCancelClick()
{
    reject();
}

void TfrmOptions::btnDefaultsClick()
{
    showOptions(Factory);
}

void TfrmOptions::showOptions(const UserOptions& options)
{
    ui->spnHistoryListSize->setValue(options.HistoryListSize);
    ui->chkConfirmRemove->setChecked(options.RemoveConfirm);
    choosePlacement(options.SaveWindowPos);
    setFontName(QString::fromStdString(options.FontName));
}

void TfrmOptions::btnChangeClick()
{
    TenPointFontDialog FontDialog1(boxes, this);
    // A stored name that is not installed ("Arial" on most Linux systems) opens the dialog on
    // the face the label is drawn in. The label is sized in pixels; its 13 are the dialog's 10 points.
    QFont initial(FontName());
    const bool installed = QFontDatabase::families().contains(FontName());
    if (!installed)
        initial.setFamily(QFontInfo(initial).family());
    initial.setPointSize(TenPointFontDialog::OnlySize);
    FontDialog1.setCurrentFont(initial);
    if (showFontDialog(FontDialog1) != QDialog::Accepted)
        return;
    const QString chosen = FontDialog1.selectedFont().family();
    // The face offered in place of a missing one is the system's choice, not the user's.
    if (installed || chosen != initial.family())
        setFontName(chosen);
}

void TfrmOptions::choosePlacement(bool saveWindowPos)
{
    (saveWindowPos ? ui->rbSaveWindow : ui->rbAlwaysCenter)->setChecked(true);
}

void TfrmOptions::setFontName(const QString& name)
{
    ui->lblFontName->setText(name);
    QFont own = ui->lblFontName->font();
    own.setFamily(name);
    ui->lblFontName->setFont(own);
    // The label's width follows its text, as the name may be longer than "Arial".
    ui->lblFontName->resize(ui->lblFontName->sizeHint().width(), ui->lblFontName->height());
}

bool TfrmOptions::RemoveConfirm() const
{
    return ui->chkConfirmRemove->isChecked();
}

QString TfrmOptions::FontName() const
{
    return ui->lblFontName->text();
}

int TfrmOptions::HistoryListSize() const
{
    return ui->spnHistoryListSize->valueOfText();
}
