/*
 * Lets the user choose between the whole list, the selected rows and the contents of the selected
 * files, and prints the choice through a PrinterCanvas and a PageOutput on the shared PrintTarget.
 * Printing runs inside the OK handler, and the output's hooks pump events so that Cancel can be
 * clicked meanwhile. Printing and CancelRequested carry the state between these nested handlers.
 * Settings are read from the ini file at construction and written back at destruction.
 * LoadFileLists must run before the dialog is shown, since the captions take their count from the
 * selection.
 */
#include "print/TfrmPrintDialog.h"

#include "print/PrintTarget.h"
#include "print/PrinterCanvas.h"
#include "report/ContentsReport.h"
#include "report/ListReport.h"
#include "report/PageOutput.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "ui_TfrmPrintDialog.h"
#include "widgets/DesignedLook.h"
#include "widgets/ErrorText.h"
#include "widgets/EventPump.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPrintDialog>

#include <algorithm>
#include <exception>
#include <span>

namespace {

constexpr int ClientWidth = 338;
constexpr int ClientHeight = 171; // the designed 149 and a line that tells where prints go

std::string localeDateTime()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return (locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

// Qt's print dialog serves as the setup dialog: it only chooses, so its buttons say OK and
// Cancel, without pictures.
void runPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons())
            button->setIcon({});
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    // The result is not needed: what was chosen stands in the printer, where
    // PrintTarget::takeSetup reads it.
    dialog.exec();
}

} // namespace

TfrmPrintDialog::TfrmPrintDialog(PrintDialogSource source, PrintTarget& target, MessageBoxes& boxes,
    QWidget* parent)
    : QDialog(parent)
    , PrinterSetupDialog1(runPrintDialog)
    , ui(std::make_unique<Ui::TfrmPrintDialog>())
    , source(std::move(source))
    , target(target)
    , boxes(boxes)
{
    ui->setupUi(this);
    // The member is meant, hence this->: the parameter of the same name was moved from in the
    // initializer list.
    FileLoader.SetStartDirectory(this->source.Search.StartDirectory);
    // Closing deletes the dialog, so it must be created with new; the destructor then saves the
    // settings.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);
    items = new QButtonGroup(this);
    // The button ids are the indexes 0 to 2, so checkedId() can serve as the item index.
    for (int index = 0; index < 3; ++index)
        items->addButton(item(index), index);
    hints = new HintSwitch(this);
    pump = std::make_unique<EventPump>(nullptr);

    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmPrintDialog::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmPrintDialog::btnCancelClick);
    connect(ui->btnSetup, &QPushButton::clicked, this, &TfrmPrintDialog::btnSetupClick);

    // Runs last, because it uses the widgets, the button group and the hint switch made above.
    FormCreate();
}

TfrmPrintDialog::~TfrmPrintDialog()
{
    // The members still exist in the destructor's body, so the check boxes can be read for the
    // last time here.
    FormDestroy();
}

QAbstractButton* TfrmPrintDialog::item(int index) const
{
    QAbstractButton* const buttons[] = {ui->RBtnInfoToPrintItem0, ui->RBtnInfoToPrintItem1, ui->RBtnInfoToPrintItem2};
    return buttons[index];
}

void TfrmPrintDialog::FormCreate()
{
    Printing = false;
    CancelRequested = false;
    SelectedFiles.clear();
    // Measured from the designed layout, before TakeMainFont changes any width: with headings at
    // 10, 80 wide, and footers at 110, the gap is 20.
    FooterGap = ui->chkFooters->x() - (ui->chkHeadings->x() + ui->chkHeadings->width());
    margins = PrintSettings::read(IniFile(source.IniFileName).read());
    HeadingHeight = 50;
    FooterHeight = 50;
    ui->chkHeadings->setChecked(margins.Headings);
    ui->chkFooters->setChecked(margins.Footers);
    setItemIndex(margins.PrintInfo);
    hints->setOn(source.ShowHints);
    showDestination();
}

void TfrmPrintDialog::showDestination()
{
    // A long directory keeps its start and its end in view; the hint has it whole.
    const QString text = target.destinationText();
    ui->lblDestination->setText(
        ui->lblDestination->fontMetrics().elidedText(text, Qt::ElideMiddle, ui->lblDestination->width()));
    ui->lblDestination->setToolTip(text);
}

void TfrmPrintDialog::FormDestroy()
{
    // Starting from the settings as read keeps the margins, which this dialog doesn't edit; only
    // the three choices below are replaced.
    PrintSettings now = margins;
    now.PrintInfo = itemIndex();
    now.Headings = ui->chkHeadings->isChecked();
    now.Footers = ui->chkFooters->isChecked();
    // This runs in the destructor, where an escaping exception would end the program, so a failed
    // write is shown instead.
    try {
        IniFile ini(source.IniFileName);
        now.write(ini);
    } catch (const IniWriteError& error) {
        boxes.showError(this, QString::fromStdString(error.userMessage()));
    }
}

int TfrmPrintDialog::itemIndex() const
{
    // Gives -1 when no button is checked, which setItemIndex takes as none.
    return items->checkedId();
}

void TfrmPrintDialog::setItemIndex(int index)
{
    if (index >= 0) {
        item(index)->setChecked(true);
        return;
    }
    // An exclusive group always keeps one button checked; none is marked only outside it.
    items->setExclusive(false);
    for (QAbstractButton* button : items->buttons())
        button->setChecked(false);
    items->setExclusive(true);
}

// Only a pointer to the full list is kept, so the list must outlive the printing; the selected
// names are copied. Sorting puts them in list order, whatever the order of selection: rows 5 and 2
// give item 2, then item 5. A row outside the list makes at() throw, and a negative one does too,
// as it becomes a huge index.
void TfrmPrintDialog::LoadFileLists(const std::vector<std::string>& listItems, std::vector<int> selectedRows)
{
    AllFiles = &listItems;
    SelectedFiles.clear();
    std::sort(selectedRows.begin(), selectedRows.end());
    for (const int row : selectedRows)
        SelectedFiles.push_back(listItems.at(static_cast<std::size_t>(row)));
}

void TfrmPrintDialog::TakeMainFont(const QFont& mainFont)
{
    setFont(mainFont);
    // The check box fits its caption in the new font; the other one keeps its gap after it.
    ui->chkHeadings->resize(ui->chkHeadings->sizeHint().width(), ui->chkHeadings->height());
    ui->chkFooters->move(ui->chkHeadings->x() + ui->chkHeadings->width() + FooterGap, ui->chkFooters->y());
    ui->chkFooters->resize(ui->chkFooters->sizeHint().width(), ui->chkFooters->height());
    // The text was shortened to fit by the old font's widths, so it is fitted again.
    showDestination();
}

void TfrmPrintDialog::showEvent(QShowEvent* event)
{
    FormShow();
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TfrmPrintDialog::FormShow()
{
    // One file gets the singular captions; an empty selection reads "List of 0 Selected Files".
    const std::size_t n = SelectedFiles.size();
    if (n == 1) {
        item(1)->setText(QStringLiteral("List of Selected File"));
        item(2)->setText(QStringLiteral("Contents of Selected File"));
        return;
    }
    // Plain texts: "&" would make an accelerator.
    const QString count = QString::number(n);
    item(1)->setText(QStringLiteral("List of ") + count + QStringLiteral(" Selected Files"));
    item(2)->setText(QStringLiteral("Contents of ") + count + QStringLiteral(" Selected Files"));
}

void TfrmPrintDialog::closeEvent(QCloseEvent* event)
{
    // An accepted close would delete the dialog while btnOKClick is still running further up the
    // stack, so it is refused during a print.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfrmPrintDialog::FormCloseQuery()
{
    if (!Printing)
        return true;
    boxes.ask(this, MessageKind::Information, QStringLiteral("Use Cancel to stop printing."), {MessageButton::Ok});
    return false;
}

void TfrmPrintDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the cancel button, which closes the dialog or stops a print.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Once a cancel is pending the button is disabled, and a further Esc does nothing. It
        // isn't passed on either, as QDialog would reject the dialog on it.
        if (ui->btnCancel->isEnabled())
            ui->btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPrintDialog::btnCancelClick()
{
    if (!Printing) {
        close();
        return;
    }
    // Nothing is stopped here: the output sees the flag the next time it asks shouldCancel, and
    // the loop over files before its next file. The button stays disabled until setIdle(true).
    CancelRequested = true;
    ui->btnCancel->setEnabled(false);
}

void TfrmPrintDialog::btnSetupClick()
{
    // The order matters: prepareSetup gives the printer a suggested file name, and takeSetup
    // counts only a different name as the user's choice. Cancelling with no file chosen so far
    // therefore leaves the destination as it was.
    target.prepareSetup();
    if (PrinterSetupDialog1)
        PrinterSetupDialog1(target.printer(), this);
    target.takeSetup();
    showDestination();
}

void TfrmPrintDialog::setIdle(bool idle)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui->RBtnInfoToPrint, ui->chkHeadings,
             ui->chkFooters, ui->btnOK, ui->btnSetup})
        control->setEnabled(idle);
    ui->btnOK->setDefault(idle);
    ui->btnCancel->setDefault(!idle);
    // Idle restores what the busy call saved, so each setIdle(true) needs one setIdle(false)
    // before it; a second busy call in a row would save the busy caption as the original.
    if (idle) {
        ui->btnCancel->setText(cancelCaption);
        ui->btnCancel->setToolTip(cancelHint);
        ui->btnCancel->setEnabled(true);
        return;
    }
    cancelCaption = ui->btnCancel->text();
    cancelHint = ui->btnCancel->toolTip();
    ui->btnCancel->setText(QStringLiteral("&Cancel"));
    ui->btnCancel->setToolTip(QStringLiteral("Stop printing"));
}

void TfrmPrintDialog::btnOKClick()
{
    // Disabling the controls comes before any pumping, or a second click on OK could start a print
    // within this one.
    setIdle(false);
    Printing = true;
    CancelRequested = false;
    // cursor() also returns an inherited cursor, so whether the dialog had its own is noted;
    // without one, the end unsets the cursor rather than pinning the inherited one.
    const bool hadOwnCursor = testAttribute(Qt::WA_SetCursor);
    const QCursor previousCursor = cursor();
    setCursor(Qt::WaitCursor);
    // Shows the busy state before the long work begins. Printing is already set, so a close
    // request delivered here is refused.
    pump->pumpNow();

    PageSettings settings;
    settings.LeftMargin = margins.LeftMargin;
    settings.TopMargin = margins.TopMargin;
    settings.RightMargin = margins.RightMargin;
    settings.BottomMargin = margins.BottomMargin;
    settings.HeadingHeight = HeadingHeight;
    settings.FooterHeight = FooterHeight;
    settings.Headings = ui->chkHeadings->isChecked();
    settings.Footers = ui->chkFooters->isChecked();
    try {
        // The canvas lives inside the try block: when an exception leaves it, its destructor
        // abandons a job still being painted before the message box opens.
        PrinterCanvas canvas(target);
        PageOutput output(canvas, settings);
        output.dateTimeText = localeDateTime;
        // Clicks on Cancel are delivered during these two hooks, while the report is being
        // printed.
        output.spooling = [this] { pump->pumpIfDue(); };
        output.betweenLines = [this] { pump->pumpIfDue(); };
        // Pages after the page range's last need not be laid out.
        output.shouldCancel = [this, &canvas] { return CancelRequested || canvas.isPastLastPage(); };
        printChosenReport(output);
    } catch (const std::exception& error) {
        // The job could not be made or finished: say why and return to idle all the same.
        boxes.showError(this, errorText(error));
    }

    Printing = false;
    if (hadOwnCursor)
        setCursor(previousCursor);
    else
        unsetCursor();
    setIdle(true);
    CancelRequested = false;
}

void TfrmPrintDialog::printChosenReport(PageOutput& output)
{
    // Without a LoadFileLists call the pointer is null, and the list report gets an empty list.
    const auto allFiles = AllFiles ? std::span<const std::string>(*AllFiles) : std::span<const std::string>();
    switch (itemIndex()) {
    case 0:
        PrintListReport(output, source.Search, allFiles);
        return;
    case 1:
        PrintListReport(output, source.Search, SelectedFiles);
        return;
    default:
        for (const std::string& name : SelectedFiles) {
            // Tests only the user's cancel, not the end of the page range that shouldCancel also
            // covers.
            if (CancelRequested)
                return;
            // A file that can't be opened is reported and the loop goes on with the next; an
            // exception ends the whole run and is shown by btnOKClick.
            if (!PrintFileContents(output, FileLoader, name))
                boxes.showError(this, QStringLiteral("Couldn't open file: ") + pathToText(name));
        }
    }
}
