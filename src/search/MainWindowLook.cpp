/*
 * Sets the main window's size, fonts and place, and repairs the layout when its typeface changes.
 * The constructor measures the gaps between labels, so it has to run before anything moves or
 * resizes them. applyDesignedLook() gives controls fonts of their own; ApplyMainFont() later puts
 * the family of the window's font into these, so the window's font must be set before that call.
 * It then places the labels by the stored gaps, widens the drop-down lists and sets the list's
 * grid anew.
 */
#include "search/MainWindowLook.h"

#include "widgets/DesignedLook.h"
#include "widgets/ProgramPicture.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 578;
constexpr int ClientHeight = 347;

} // namespace

void MainWindowLook::applyDesignedFonts()
{
    const QString family = QStringLiteral("Arial");
    window.setFont(pixelFont(family, 13));
    setTextColour(&window, Qt::black);
    controls.lblAppTitleInfo->setFont(pixelFont(family, 13, true));
    setTextColour(controls.lblAppTitleInfo, QColor(0, 0, 128));
    controls.lblCopyright->setFont(pixelFont(family, 12));
    for (QWidget* smallControl : std::initializer_list<QWidget*>{controls.btnEdit,
             controls.btnRemove, controls.btnDeleteFile, controls.btnPrint, controls.lblTotDirsHdg,
             controls.lblTotFilesHdg, controls.lblFilesFoundHdg})
        smallControl->setFont(pixelFont(family, 11));
    for (QWidget* counter : {controls.lblTotDirs, controls.lblTotFiles, controls.lblFilesFound})
        counter->setFont(pixelFont(family, 13));
    // The same size as the window's font, but set on the controls themselves, so that they keep it
    // when the window's font gets another size.
    for (QWidget* ownFont : std::initializer_list<QWidget*>{controls.grpSearchFrom,
             controls.grpFindBox, controls.ListBox1})
        ownFont->setFont(pixelFont(family, 13));
    controls.btnStartSearch->setFont(pixelFont(family, 13, true));
}

// Example: text box at 10, 200 wide; Find at 220, 80 wide; search type at 310, 120 wide. The right
// edge is 430, both gaps are 10 and the room is 160. A type list that wants 140 gets it and moves
// to 290, Find moves to 200 and the text box shrinks to 180.
void MainWindowLook::fitListsToEntries()
{
    constexpr int DesignedSearchTypeWidth = 120; // as in the form
    constexpr int NarrowestText = 160;
    QComboBox* text = controls.cmbText;
    QPushButton* find = controls.btnStartSearch;
    QComboBox* type = controls.cmbSearchType;
    // The edge and both gaps are read before anything moves, as the new places are worked out from
    // them.
    const int rightEdge = type->x() + type->width();
    const int gapBeforeFind = find->x() - (text->x() + text->width());
    const int gapAfterFind = type->x() - (find->x() + find->width());
    const int room = rightEdge - text->x() - gapBeforeFind - find->width() - gapAfterFind - NarrowestText;
    // std::clamp needs an upper bound no lower than the lower one, hence the max. When room is
    // short the designed width wins, even if the text box then falls below `NarrowestText`.
    const int typeWidth = std::clamp(type->sizeHint().width(), DesignedSearchTypeWidth, std::max(room, DesignedSearchTypeWidth));
    type->setGeometry(rightEdge - typeWidth, type->y(), typeWidth, type->height());
    // Find is placed from the type list's new position and the text box from Find's, so these
    // steps go from right to left.
    find->move(type->x() - gapAfterFind - find->width(), find->y());
    text->resize(find->x() - gapBeforeFind - text->x(), text->height());

    for (QComboBox* list : {controls.DriveComboBox1, controls.FileMask1}) {
        const QRect frame = list->parentWidget()->contentsRect();
        // QRect::right() is one less than the real edge, hence the + 1.
        const int available = frame.right() + 1 - list->x();
        // The present width is the lower bound, so these lists only ever grow here, even when a
        // later typeface is narrower.
        list->resize(std::clamp(list->sizeHint().width(), list->width(), std::max(available, list->width())), list->height());
    }
    // What does not fit shows in full in the open list.
    for (QComboBox* list : {controls.DriveComboBox1, controls.FileMask1, controls.cmbSearchType})
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth());
}

MainWindowLook::MainWindowLook(QWidget& window, Controls controls)
    : window(window)
    , controls(controls)
    , titleGap(gapAfter(controls.lblAppTitleInfo, controls.lblVersion))
    , dirsGap(gapAfter(controls.lblTotDirsHdg, controls.lblTotDirs))
    , filesGap(gapAfter(controls.lblTotFilesHdg, controls.lblTotFiles))
    , foundGap(gapAfter(controls.lblFilesFoundHdg, controls.lblFilesFound))
{
}

void MainWindowLook::applyDesignedLook()
{
    // setWindowFlags() hides a window that is already showing, so this belongs before the first
    // show.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    controls.centralwidget->setFixedSize(ClientWidth, ClientHeight);
    window.setFixedSize(ClientWidth, ClientHeight + controls.menubar->sizeHint().height());
    window.setWindowIcon(programIcon());
    controls.Image1->setPixmap(programPicture());
    applyDesignedFonts();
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
    for (QWidget* control : std::initializer_list<QWidget*>{controls.lblAppTitleInfo,
             controls.lblCopyright, controls.grpSearchFrom, controls.btnStartSearch,
             controls.grpFindBox, controls.btnEdit, controls.btnRemove, controls.btnDeleteFile,
             controls.btnPrint, controls.ListBox1, controls.lblTotDirsHdg, controls.lblTotDirs,
             controls.lblTotFilesHdg, controls.lblTotFiles, controls.lblFilesFoundHdg,
             controls.lblFilesFound}) {
        // Changing the family in a copy of the control's own font keeps its size and weight.
        QFont own = control->font();
        own.setFamily(family);
        control->setFont(own);
    }
    // The first label must have its new width before the second is placed: a title at 8 that
    // becomes 150 wide, with a gap of 6, puts the version at 164.
    const auto placeAfter = [](QLabel* first, QLabel* second, int gap) {
        first->resize(first->sizeHint().width(), first->height());
        second->move(first->x() + first->width() + gap, second->y());
    };
    placeAfter(controls.lblAppTitleInfo, controls.lblVersion, titleGap);
    controls.lblVersion->resize(controls.lblVersion->sizeHint().width(), controls.lblVersion->height());
    placeAfter(controls.lblTotDirsHdg, controls.lblTotDirs, dirsGap);
    placeAfter(controls.lblTotFilesHdg, controls.lblTotFiles, filesGap);
    placeAfter(controls.lblFilesFoundHdg, controls.lblFilesFound, foundGap);
    fitListsToEntries();
    scrollListSideways();
}

// The grid is worked out from the list's width and font at the time of the call, so it has to be
// set again when either changes. A list 300 wide gets cells 600 wide.
void MainWindowLook::scrollListSideways()
{
    controls.ListBox1->setTextElideMode(Qt::ElideNone);
    const int rowHeight = controls.ListBox1->fontMetrics().height() + 2;
    controls.ListBox1->setGridSize(QSize(2 * controls.ListBox1->width(), rowHeight));
}
