#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class HintSwitch;
class MessageBoxes;
class QFontDialog;
struct UserOptions;
namespace Ui {
class TfrmOptions;
}

// The user options: the history size, where the main window comes up, its font, and whether
// Remove from list asks first. Reads its four keys when created and writes them on OK only; the
// main window applies them once the dialog has closed.
class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    TfrmOptions(std::string iniFileName, bool showHints, MessageBoxes& messageBoxes,
        QWidget* parent = nullptr);
    ~TfrmOptions() override;

    bool OKPressed() const { return okPressed; }
    bool RemoveConfirm() const;
    QString FontName() const;
    int HistoryListSize() const;

    // Shows the font dialog of Change... and returns its result; tests answer the dialog here.
    std::function<int(QFontDialog&)> showFontDialog;

private:
    void FormCreate();
    void btnOKClick();
    void btnCancelClick();
    void btnDefaultsClick();
    void btnChangeClick();
    void showOptions(const UserOptions& options);
    void choosePlacement(bool saveWindowPos);
    void setFontName(const QString& name);

    std::unique_ptr<Ui::TfrmOptions> ui;
    std::string iniFileName;
    MessageBoxes& boxes;
    HintSwitch* hints = nullptr;
    bool okPressed = false;
};
