#include "search/MainWindowLook.h"

#include "ui_TfrmRummageW.h"
#include "widgets/DesignedLook.h"
#include "widgets/ProgramPicture.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>

namespace {

constexpr int ClientWidth = 578;
constexpr int ClientHeight = 347;

} // namespace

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

MainWindowLook::MainWindowLook(QWidget& window, Ui::TfrmRummageW& ui)
    : window(window)
    , ui(ui)
    , TitleGap(gapAfter(ui.lblAppTitleInfo, ui.lblVersion))
    , DirsGap(gapAfter(ui.lblTotDirsHdg, ui.lblTotDirs))
    , FilesGap(gapAfter(ui.lblTotFilesHdg, ui.lblTotFiles))
    , FoundGap(gapAfter(ui.lblFilesFoundHdg, ui.lblFilesFound))
{
}

void MainWindowLook::applyDesignedLook()
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui.centralwidget->setFixedSize(ClientWidth, ClientHeight);
    window.setFixedSize(ClientWidth, ClientHeight + ui.menubar->sizeHint().height());
    window.setWindowIcon(programIcon());
    ui.Image1->setPixmap(programPicture());
    applyDesignedFonts(window, ui);
}

void MainWindowLook::placeWindow(bool useStoredPosition, int top, int left)
{
    if (useStoredPosition)
        window.move(left, top);
    else
        centreOnScreen(window);
}

int MainWindowLook::gapAfter(const QLabel* first, const QLabel* second)
{
    return second->x() - (first->x() + first->width());
}

void MainWindowLook::ApplyMainFont()
{
    const QString family = window.font().family();
    for (QWidget* control : std::initializer_list<QWidget*>{ui.lblAppTitleInfo, ui.lblCopyright,
             ui.grpSearchFrom, ui.btnStartSearch, ui.grpFindBox, ui.btnEdit, ui.btnRemove,
             ui.btnDeleteFile, ui.btnPrint, ui.ListBox1, ui.lblTotDirsHdg, ui.lblTotDirs,
             ui.lblTotFilesHdg, ui.lblTotFiles, ui.lblFilesFoundHdg, ui.lblFilesFound}) {
        QFont own = control->font();
        own.setFamily(family);
        control->setFont(own);
    }
    const auto placeAfter = [](QLabel* first, QLabel* second, int gap) {
        first->resize(first->sizeHint().width(), first->height());
        second->move(first->x() + first->width() + gap, second->y());
    };
    placeAfter(ui.lblAppTitleInfo, ui.lblVersion, TitleGap);
    ui.lblVersion->resize(ui.lblVersion->sizeHint().width(), ui.lblVersion->height());
    placeAfter(ui.lblTotDirsHdg, ui.lblTotDirs, DirsGap);
    placeAfter(ui.lblTotFilesHdg, ui.lblTotFiles, FilesGap);
    placeAfter(ui.lblFilesFoundHdg, ui.lblFilesFound, FoundGap);
    scrollListSideways();
}

void MainWindowLook::scrollListSideways()
{
    ui.ListBox1->setTextElideMode(Qt::ElideNone);
    const int rowHeight = ui.ListBox1->fontMetrics().height() + 2;
    ui.ListBox1->setGridSize(QSize(2 * ui.ListBox1->width(), rowHeight));
}
