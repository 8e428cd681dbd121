/*
 * Builds and shows the About box from a designed form, filling in its picture, description and
 * program details at run time. showModal() creates the box on the heap and runs it; the
 * constructor sets up the form before anything touches its widgets, then applies fonts, texts and
 * the button's connection. Closing the box ends the modal loop and, with it, the object's life.
 */
#include "dialogs/TfrmAbout.h"

#include "base/AppInfo.h"
#include "ui_TfrmAbout.h"
#include "widgets/DesignedLook.h"
#include "widgets/ProgramPicture.h"

#include <QPushButton>

namespace {

constexpr int ClientWidth = 450;
constexpr int ClientHeight = 328;
constexpr int FormPixelSize = 13;
constexpr int SmallPixelSize = 12;
const QString Arial = QStringLiteral("Arial");

// Ten lines as the program has always shown them, trailing blanks and spelling included.
QString description()
{
    // The literal's last line holds only two blanks, which indent the address appended to it as
    // the tenth line.
    return QStringLiteral(
               "Rummage for Windows is a utility that makes coding in Windows 3.x \n"
               "and Windows 95 a little easier if your current environment does not \n"
               "support searching multiple files for ocurrences of specific text.  \n"
               "\n"
               "This will allow you to search directories and subdirectories for \n"
               "information, view the list of files, view and/or edit individual files, and \n"
               "print the list or individual files.\n"
               "\n"
               "Any questions regarding this utility may be sent to:\n"
               "  ")
        + QString::fromUtf8(AppInfo::ContactAddress);
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowIcon(programIcon());
    applyDesignedFonts();

    ui->Image2->setPixmap(programPicture());
    ui->Memo1->setPlainText(description());
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmAbout::btnOkClick);
    FormCreate();

    ui->btnOk->setFocus();
    // Comes after the fixed size is set, so that the box is centred by its final size.
    centreOnScreen(*this);
}

// Defined here because the header only declares Ui::TfrmAbout, and unique_ptr needs the complete
// type to delete it.
TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::showModal(QWidget* parent)
{
    // exec() frees the box itself once its loop has ended, because it deletes on close.
    auto* box = new TfrmAbout(parent);
    // The pointer must not be used after this call.
    box->exec();
}

void TfrmAbout::FormCreate()
{
    // These texts replace whatever the form's design put in the labels.
    ui->lblAppName->setText(QString::fromUtf8(AppInfo::WindowTitle));
    ui->lblVersion->setText(QString::fromStdString(AppInfo::versionText()));
    ui->lblCopyright->setText(QString::fromUtf8(AppInfo::AuthorLine));
}

void TfrmAbout::btnOkClick()
{
    close();
}

void TfrmAbout::applyDesignedFonts()
{
    // The form's font goes to child widgets that set none of their own; the labels and the button
    // below get theirs one by one.
    setFont(pixelFont(Arial, FormPixelSize));
    setTextColour(this, Qt::black);

    ui->lblAppName->setFont(pixelFont(Arial, FormPixelSize, true));
    setTextColour(ui->lblAppName, QColor(0, 0, 128));
    for (QWidget* label : {ui->lblCopyright, ui->lblCredit1, ui->lblCredit2})
        label->setFont(pixelFont(Arial, SmallPixelSize));
    ui->btnOk->setFont(pixelFont(Arial, FormPixelSize, true));
}
