/*
 * Lets the user edit what a search leaves out, and whether deleted files go to the trash, and
 * stores both in the settings file. The constructor builds the controls in code, reads the file
 * once and fills the controls from it through showOptions(). From then on the controls hold the
 * only copy of the choices: Defaults refills them, and options() collects them again when OK is
 * pressed. OK checks the fields that can be refused, writes everything as one batch and closes the
 * dialog only if the write succeeds.
 */
#include "dialogs/TfrmSearchOptions.h"

#include "base/FileSize.h"
#include "match/MaskList.h"
#include "settings/DeleteToTrashSetting.h"
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "widgets/DesignedLook.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The user options' look: Arial of 13 pixels, black text, the buttons in a column on the right.
constexpr int ClientWidth = 400;
// Room for the last check box, which starts at 242 and is 17 high, so ends at 259.
constexpr int ClientHeight = 270;
constexpr int FormPixelSize = 13;
// The group box ends at 12 + 274 = 286, which leaves a gap of 11 before the buttons. They end at
// 297 + 89 = 386, inside the width of 400.
constexpr int ButtonLeft = 297;
constexpr int ButtonWidth = 89;
constexpr int ButtonHeight = 24;
// Placed at 12 in a group 274 wide, an edit ends at 262 and leaves the same margin of 12 on the
// right.
constexpr int EditWidth = 250;
constexpr int EditHeight = 22;
const QString FormFontName = QStringLiteral("Arial");

// The buddy gets the focus when the caption's "&" letter is pressed with Alt, so the edit must
// exist before its caption. A caption is 16 high: one at y 20 ends at 36, where its edit begins.
QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->move(x, y);
    label->resize(label->sizeHint().width(), 16);
    return label;
}

// The parent owns the edit and deletes it. The length limit also cuts a longer text set by the
// program, not only what is typed.
QLineEdit* editAt(QWidget* parent, const char* name, int x, int y, const QString& tip)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, EditWidth, EditHeight);
    edit->setToolTip(tip);
    // The settings file keeps 255 characters of a value.
    edit->setMaxLength(255);
    return edit;
}

QCheckBox* checkAt(QWidget* parent, const char* name, const QString& text, int x, int y, const QString& tip)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(x, y);
    // At least 180 wide, but wider when the text needs it: a hint of 150 gives 180, one of 210
    // gives 210.
    box->resize(std::max(box->sizeHint().width(), 180), 17);
    box->setToolTip(tip);
    return box;
}

QPushButton* buttonAt(QWidget* parent, const char* name, const QString& text, int y, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(ButtonLeft, y, ButtonWidth, ButtonHeight);
    button->setToolTip(tip);
    return button;
}

} // namespace

TfrmSearchOptions::TfrmSearchOptions(std::string iniFileName, bool showHints, MessageBoxes& messageBoxes,
    QWidget* parent)
    : QDialog(parent)
    , iniFileName(std::move(iniFileName))
    , boxes(messageBoxes)
{
    setObjectName(QStringLiteral("frmSearchOptions"));
    setWindowTitle(QStringLiteral("Search Options"));
    // With CustomizeWindowHint the window gets only the title bar parts named here, so no minimize
    // or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    // Set before build(), because captions and check boxes take their widths from size hints
    // measured in this font.
    setFont(pixelFont(FormFontName, FormPixelSize));
    setTextColour(this, Qt::black);
    build();
    hints = new HintSwitch(this);
    hints->setOn(showHints);
    // The member is named through this, since the parameter of the same name has been moved from
    // and hides it. One read serves both settings, so they come from the same state of the file.
    const IniContents stored = IniFile(this->iniFileName).read();
    showOptions(SearchOptions::read(stored), DeleteToTrashSetting::read(stored));
    centreOnScreen(*this);
}

void TfrmSearchOptions::build()
{
    auto* group = new QGroupBox(QStringLiteral("Leave Out"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    // The edits and captions inside are placed relative to the group: y 36 there is 41 in the
    // dialog. The group ends at 157, and the check boxes follow from 170 in steps of 24.
    group->setGeometry(12, 5, 274, 152);
    edtExcludeFolders = editAt(group, "edtExcludeFolders", 12, 36,
        QStringLiteral("Folders not to enter: masks of their names (not paths), separated by \";\""));
    edtExcludeFiles = editAt(group, "edtExcludeFiles", 12, 78,
        QStringLiteral("Files not to search: masks of their names, separated by \";\""));
    edtLargestFile = editAt(group, "edtLargestFile", 12, 120,
        QStringLiteral("Files larger than this are not searched: bytes, or a number with K, M or G (empty or 0: no limit)"));
    // A size is short, so this edit is narrowed from the common width.
    edtLargestFile->resize(100, EditHeight);
    captionFor(group, QStringLiteral("Exclude f&olders"), edtExcludeFolders, 12, 20);
    captionFor(group, QStringLiteral("Exclude &files"), edtExcludeFiles, 12, 62);
    captionFor(group, QStringLiteral("&Largest file to search"), edtLargestFile, 12, 104);
    // Placeholders show only while a field is empty and are not part of its text, so options()
    // still reads an empty string.
    edtExcludeFolders->setPlaceholderText(QStringLiteral("node_modules;build*"));
    edtExcludeFiles->setPlaceholderText(QStringLiteral("*.min.js;*.o"));

    chkSkipBinary = checkAt(this, "chkSkipBinary", QStringLiteral("Skip &binary files"), 14, 170,
        QStringLiteral("Do not search a file with a zero byte in its first 64 KB"));
    chkFollowGitignore = checkAt(this, "chkFollowGitignore", QStringLiteral("Follow .&gitignore files"), 14, 194,
        QStringLiteral("Leave out what the .gitignore and .ignore files of the searched tree ignore"));
    chkSearchHidden = checkAt(this, "chkSearchHidden", QStringLiteral("Search &hidden files and folders"), 14, 218,
        QStringLiteral("Search also the files and folders whose name begins with \".\""));
    chkDeleteToTrash = checkAt(this, "chkDeleteToTrash", QStringLiteral("Move deleted files to the &Trash"), 14, 242,
        QStringLiteral("Delete moves a file to the desktop's trash, from where it can be restored"));

    btnOK = buttonAt(this, "btnOK", QStringLiteral("&OK"), 11, QStringLiteral("Accept these changes and close this window"));
    // Enter pressed in one of the edits then acts as OK.
    btnOK->setDefault(true);
    btnCancel = buttonAt(this, "btnCancel", QStringLiteral("&Cancel"), 44, QStringLiteral("Ignore any changes made"));
    btnDefaults = buttonAt(this, "btnDefaults", QStringLiteral("&Defaults"), 91,
        QStringLiteral("Reset options to \"factory\" settings"));
    // Each call links one pair, and the chain works only if each pair starts where the last ended.
    // A new control goes in by splitting the pair around it.
    QWidget::setTabOrder(edtExcludeFolders, edtExcludeFiles);
    QWidget::setTabOrder(edtExcludeFiles, edtLargestFile);
    QWidget::setTabOrder(edtLargestFile, chkSkipBinary);
    QWidget::setTabOrder(chkSkipBinary, chkFollowGitignore);
    QWidget::setTabOrder(chkFollowGitignore, chkSearchHidden);
    QWidget::setTabOrder(chkSearchHidden, chkDeleteToTrash);
    QWidget::setTabOrder(chkDeleteToTrash, btnOK);
    QWidget::setTabOrder(btnOK, btnCancel);
    QWidget::setTabOrder(btnCancel, btnDefaults);
    edtExcludeFolders->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &TfrmSearchOptions::btnOKClick);
    // Cancel goes straight to reject(), so the controls' contents are dropped without a check or a
    // write.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefaults, &QPushButton::clicked, this, &TfrmSearchOptions::btnDefaultsClick);
}

// Used both for the stored values and for the defaults, so a new option needs its control set here
// and read back in options(). The trash choice is passed separately because it is not part of
// SearchOptions.
void TfrmSearchOptions::showOptions(const SearchOptions& shown, bool deleteToTrash)
{
    chkDeleteToTrash->setChecked(deleteToTrash);
    edtExcludeFolders->setText(QString::fromStdString(shown.ExcludeFolders));
    edtExcludeFiles->setText(QString::fromStdString(shown.ExcludeFiles));
    edtLargestFile->setText(QString::fromStdString(shown.LargestFile));
    chkSkipBinary->setChecked(shown.SkipBinary);
    chkFollowGitignore->setChecked(shown.FollowGitignore);
    chkSearchHidden->setChecked(shown.SearchHidden);
}

// Takes the texts just as they stand, without checking them; btnOKClick() does its checks before
// it calls this.
SearchOptions TfrmSearchOptions::options() const
{
    SearchOptions held;
    held.ExcludeFolders = edtExcludeFolders->text().toStdString();
    held.ExcludeFiles = edtExcludeFiles->text().toStdString();
    held.LargestFile = edtLargestFile->text().toStdString();
    held.SkipBinary = chkSkipBinary->isChecked();
    held.FollowGitignore = chkFollowGitignore->isChecked();
    held.SearchHidden = chkSearchHidden->isChecked();
    return held;
}

// What the command line refuses is refused here in its words; the dialog stays on the field.
bool TfrmSearchOptions::refusesField(QLineEdit* field, const std::string& message)
{
    // An empty message means that the field is accepted.
    if (message.empty())
        return false;
    boxes.showError(this, QString::fromStdString(message));
    field->setFocus();
    // With the whole text selected, typing replaces the refused value at once.
    field->selectAll();
    return true;
}

void TfrmSearchOptions::btnOKClick()
{
    // The checks stop at the first refusal, so the user sees one message at a time and nothing has
    // been written yet.
    if (refusesField(edtExcludeFolders, invalidFolderMasksMessage(edtExcludeFolders->text().toStdString())))
        return;
    const std::string largest = edtLargestFile->text().toStdString();
    // A size that parses gives an empty message, which lets the field pass.
    if (refusesField(edtLargestFile, parseFileSize(largest) ? std::string() : invalidFileSizeMessage(largest)))
        return;
    // Both settings go into one batch and so into a single write() call.
    IniBatch batch;
    options().addTo(batch);
    DeleteToTrashSetting::write(batch, chkDeleteToTrash->isChecked());
    IniFile ini(iniFileName);
    try {
        ini.write(batch);
    } catch (const IniWriteError& error) {
        // The dialog stays open, so the user can try again or cancel.
        boxes.showError(this, QString::fromStdString(error.userMessage()));
        return;
    }
    // Reached only when write() did not throw, so okPressed is not set for choices that failed to
    // be stored.
    okPressed = true;
    accept();
}

// The controls only: nothing is written until OK.
void TfrmSearchOptions::btnDefaultsClick()
{
    // A default-constructed SearchOptions supplies the defaults, and the trash choice goes back to
    // off.
    showOptions(SearchOptions(), false);
}
