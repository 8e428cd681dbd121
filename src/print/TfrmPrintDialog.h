#pragma once

#include "print/PrintDialogSource.h"
#include "report/PrintSettings.h"
#include "report/TextFileLines.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EventPump;
class HintSwitch;
class MessageBoxes;
class PageOutput;
class PrintTarget;
class QAbstractButton;
class QButtonGroup;
class QPrinter;
namespace Ui {
class TfrmPrintDialog;
}

// The print dialog: the list of all found files, the list of the selected ones or the contents
// of the selected files, with or without headings and footers, on the application's printer.
// Printing runs inside the Print button's handler and lets events run between lines, so that
// Cancel can stop it. Each Print command makes a new dialog, which frees itself when closed.
class TfrmPrintDialog : public QDialog {
    Q_OBJECT

public:
    TfrmPrintDialog(PrintDialogSource source, PrintTarget& target, MessageBoxes& boxes,
        QWidget* parent = nullptr);
    ~TfrmPrintDialog() override;

    // The result list's entries (kept by reference: they outlive the dialog and do not change
    // while it is open) and the rows selected in it.
    void LoadFileLists(const std::vector<std::string>& items, std::vector<int> selectedRows);
    void TakeMainFont(const QFont& mainFont);

    // The printer setup dialog; a test puts its own in place of the modal QPrintDialog.
    std::function<void(QPrinter& printer, QWidget* parent)> PrinterSetupDialog1;

    bool isPrinting() const { return Printing; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void btnOKClick();
    void btnCancelClick();
    void btnSetupClick();

    void printChosenReport(PageOutput& output);
    void setIdle(bool idle);
    void showDestination();
    int itemIndex() const;
    void setItemIndex(int index);
    QAbstractButton* item(int index) const;

    std::unique_ptr<Ui::TfrmPrintDialog> ui;
    QButtonGroup* items = nullptr;
    HintSwitch* hints = nullptr;
    std::unique_ptr<EventPump> pump;
    PrintDialogSource source;
    PrintTarget& target;
    MessageBoxes& boxes;
    TextFileLines FileLoader;

    PrintSettings margins; // read at creation, written back unchanged
    int HeadingHeight = 50;
    int FooterHeight = 50;
    int FooterGap = 0;
    const std::vector<std::string>* AllFiles = nullptr;
    std::vector<std::string> SelectedFiles;
    bool Printing = false;
    bool CancelRequested = false;
    QString cancelCaption;
    QString cancelHint;
};
