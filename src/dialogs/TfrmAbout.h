#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAbout;
}

// The About box: the program's name, version, author, credits and what it is for. Each showing
// is a fresh box that frees itself when closed.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // Help, About: a new box, shown modally; the caller keeps no pointer to it.
    static void showModal(QWidget* parent);

private:
    void FormCreate();
    void btnOkClick();
    void applyDesignedFonts();

    std::unique_ptr<Ui::TfrmAbout> ui;
};
