#include "search/MainWindowLook.h"

#include "ui_TfrmRummageW.h"
#include "widgets/DesignedLook.h"

#include <QKeySequence>
#include <QShortcut>

void applyDesignedFonts(QWidget& window, Ui::TfrmRummageW& ui)
{
    const QString family = QStringLiteral("Arial");
    window.setFont(pixelFont(family, 13));
    setTextColour(&window, Qt::black);
    ui.lblAppTitleInfo->setFont(pixelFont(family, 13, true));
    setTextColour(ui.lblAppTitleInfo, QColor(0, 0, 128));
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
