#include "search/MainWindowLook.h"

#include "ui_TfrmRummageW.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

namespace {

QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

void applyDesignedFonts(QWidget& window, Ui::TfrmRummageW& ui)
{
    const QString family = QStringLiteral("Arial");
    window.setFont(pixelFont(family, 13));
    QPalette black = window.palette();
    black.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(black);
    ui.lblAppTitleInfo->setFont(pixelFont(family, 13, true));
    QPalette navy = ui.lblAppTitleInfo->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui.lblAppTitleInfo->setPalette(navy);
    ui.lblCopyright->setFont(pixelFont(family, 12));
    for (QWidget* smallControl : std::initializer_list<QWidget*>{ui.btnEdit, ui.btnRemove,
             ui.btnDeleteFile, ui.btnPrint, ui.lblTotDirsHdg, ui.lblTotFilesHdg, ui.lblFilesFoundHdg})
        smallControl->setFont(pixelFont(family, 11));
    for (QWidget* counter : {ui.lblTotDirs, ui.lblTotFiles, ui.lblFilesFound})
        counter->setFont(pixelFont(family, 13));
    for (QWidget* ownFont : std::initializer_list<QWidget*>{ui.grpSearchFrom, ui.grpFindBox, ui.ListBox1})
        ownFont->setFont(pixelFont(family, 13));
    ui.btnStartSearch->setFont(pixelFont(family, 13, true));
}

ListCommandSeparators addMenuSeparators(Ui::TfrmRummageW& ui)
{
    const auto named = [](QAction* separator, const char* name) {
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };
    const ListCommandSeparators listSeparators{
        named(ui.F1->insertSeparator(ui.FileRemove), "FileSeparator"),
        named(ui.F1->insertSeparator(ui.FilePrint1), "PrintSeparator")};
    named(ui.F1->insertSeparator(ui.FileExit), "N2");
    named(ui.H1->insertSeparator(ui.HelpAbout), "N1");
    return listSeparators;
}

void pressOnEnter(QWidget& window, QPushButton* button)
{
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        QObject::connect(shortcut, &QShortcut::activated, button, [&window, button] {
            if (auto* focused = qobject_cast<QPushButton*>(window.focusWidget()))
                focused->animateClick();
            else if (button->isEnabled())
                button->click();
        });
    }
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window.frameGeometry().size();
    window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
