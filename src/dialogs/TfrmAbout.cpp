#include "dialogs/TfrmAbout.h"

#include "app/ProgramPicture.h"
#include "engine/AppInfo.h"
#include "ui_TfrmAbout.h"

#include <QPushButton>
#include <QScreen>

namespace {

constexpr int ClientWidth = 450;
constexpr int ClientHeight = 328;
constexpr int FormPixelSize = 13;
constexpr int SmallPixelSize = 12;

// Ten lines as the program has always shown them, trailing blanks and spelling included.
QString description()
{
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

QFont arial(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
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
    centreOnScreen();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::showModal(QWidget* parent)
{
    // exec() frees the box itself once its loop has ended, because it deletes on close.
    auto* box = new TfrmAbout(parent);
    box->exec();
}

void TfrmAbout::FormCreate()
{
    ui->lblAppName->setText(QString::fromUtf8(AppInfo::WindowTitle));
    ui->lblVersion->setText(QStringLiteral("Version ") + QString::fromUtf8(AppInfo::VersionNumber));
    ui->lblCopyright->setText(QString::fromUtf8(AppInfo::AuthorLine));
}

void TfrmAbout::btnOkClick()
{
    close();
}

void TfrmAbout::applyDesignedFonts()
{
    // Pixel sizes, not points: the layout was drawn in pixels and must not grow with the dpi.
    setFont(arial(FormPixelSize));
    setTextColour(this, Qt::black);

    ui->lblAppName->setFont(arial(FormPixelSize, QFont::Bold));
    setTextColour(ui->lblAppName, QColor(0, 0, 128));
    for (QWidget* label : {ui->lblCopyright, ui->lblCredit1, ui->lblCredit2})
        label->setFont(arial(SmallPixelSize));
    ui->btnOk->setFont(arial(FormPixelSize, QFont::Bold));
}

void TfrmAbout::centreOnScreen()
{
    // Centred on the screen, not over the main window; moving first keeps Qt from re-centring.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
