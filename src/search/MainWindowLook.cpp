#include "search/MainWindowLook.h"

#include "ui_TfrmRummageW.h"
#include "widgets/DesignedLook.h"
#include "widgets/ProgramPicture.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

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

void MainWindowLook::fitListsToEntries()
{
    constexpr int DesignedSearchTypeWidth = 120; // as in the form
    constexpr int NarrowestText = 160;
    QComboBox* text = ui.cmbText;
    QPushButton* find = ui.btnStartSearch;
    QComboBox* type = ui.cmbSearchType;
    const int rightEdge = type->x() + type->width();
    const int gapBeforeFind = find->x() - (text->x() + text->width());
    const int gapAfterFind = type->x() - (find->x() + find->width());
    const int room = rightEdge - text->x() - gapBeforeFind - find->width() - gapAfterFind - NarrowestText;
    const int typeWidth = std::clamp(type->sizeHint().width(), DesignedSearchTypeWidth, std::max(room, DesignedSearchTypeWidth));
    type->setGeometry(rightEdge - typeWidth, type->y(), typeWidth, type->height());
    find->move(type->x() - gapAfterFind - find->width(), find->y());
    text->resize(find->x() - gapBeforeFind - text->x(), text->height());

    for (QComboBox* list : {ui.DriveComboBox1, ui.FileMask1}) {
        const QRect frame = list->parentWidget()->contentsRect();
        const int available = frame.right() + 1 - list->x();
        list->resize(std::clamp(list->sizeHint().width(), list->width(), std::max(available, list->width())), list->height());
    }
    // What does not fit shows in full in the open list.
    for (QComboBox* list : {ui.DriveComboBox1, ui.FileMask1, ui.cmbSearchType})
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth());
}

MainWindowLook::MainWindowLook(QWidget& window, Ui::TfrmRummageW& ui)
    : window(window)
    , ui(ui)
    , titleGap(gapAfter(ui.lblAppTitleInfo, ui.lblVersion))
    , dirsGap(gapAfter(ui.lblTotDirsHdg, ui.lblTotDirs))
    , filesGap(gapAfter(ui.lblTotFilesHdg, ui.lblTotFiles))
    , foundGap(gapAfter(ui.lblFilesFoundHdg, ui.lblFilesFound))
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
        moveWithinReach(window, QPoint(left, top));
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
    placeAfter(ui.lblAppTitleInfo, ui.lblVersion, titleGap);
    ui.lblVersion->resize(ui.lblVersion->sizeHint().width(), ui.lblVersion->height());
    placeAfter(ui.lblTotDirsHdg, ui.lblTotDirs, dirsGap);
    placeAfter(ui.lblTotFilesHdg, ui.lblTotFiles, filesGap);
    placeAfter(ui.lblFilesFoundHdg, ui.lblFilesFound, foundGap);
    fitListsToEntries();
    scrollListSideways();
}

void MainWindowLook::scrollListSideways()
{
    ui.ListBox1->setTextElideMode(Qt::ElideNone);
    const int rowHeight = ui.ListBox1->fontMetrics().height() + 2;
    ui.ListBox1->setGridSize(QSize(2 * ui.ListBox1->width(), rowHeight));
}
