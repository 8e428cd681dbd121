#pragma once

#include "settings/SearchOptions.h"

#include <QDialog>

#include <string>

class HintSwitch;
class MessageBoxes;
class QCheckBox;
class QLineEdit;
class QPushButton;

// What a search leaves out: folders and files by their names' masks, files over a size, binary
// files and what .gitignore files ignore; and whether hidden names are searched. Reads section "SearchOptions" when created and writes
// its keys on OK only; a search reads them when it starts. Laid out as the user options are.
class TfrmSearchOptions : public QDialog {
    Q_OBJECT

public:
    TfrmSearchOptions(std::string iniFileName, bool showHints, MessageBoxes& messageBoxes, QWidget* parent = nullptr);

    bool OKPressed() const { return okPressed; }
    // The options as the controls hold them.
    SearchOptions options() const;

private:
    void build();
    void showOptions(const SearchOptions& shown, bool deleteToTrash);
    // Shows message (when not empty) and puts the focus on field; true when it did.
    bool refusesField(QLineEdit* field, const std::string& message);
    void btnOKClick();
    void btnDefaultsClick();

    std::string iniFileName;
    MessageBoxes& boxes;
    HintSwitch* hints = nullptr;
    QLineEdit* edtExcludeFolders = nullptr;
    QLineEdit* edtExcludeFiles = nullptr;
    QLineEdit* edtLargestFile = nullptr;
    QCheckBox* chkSkipBinary = nullptr;
    QCheckBox* chkFollowGitignore = nullptr;
    QCheckBox* chkSearchHidden = nullptr;
    QCheckBox* chkDeleteToTrash = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDefaults = nullptr;
    bool okPressed = false;
};
