#include "app/ProgramWindows.h"

#include "app/SessionEnd.h"
#include "app/ViewerLink.h"
#include "search/TfrmRummageW.h"
#include "viewer/TfrmFileViewer.h"

#include <QApplication>

ProgramWindows::ProgramWindows(const std::string& iniFileName, MessageBoxes& screenBoxes,
    ViewerDialogs& viewerDialogs)
    : boxes(screenBoxes)
    , window(std::make_unique<TfrmRummageW>(iniFileName, boxes))
    , fileViewer(std::make_unique<TfrmFileViewer>(iniFileName, boxes, viewerDialogs))
    , link(std::make_unique<ViewerLink>(*fileViewer))
{
    window->setViewer(link.get());
    // Qt's own end at the last window would close the viewer, which would ask again.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(window.get(), &TfrmRummageW::closed, window.get(), [this] {
        ending = true;
        QCoreApplication::exit(0);
    });
    // Only now: an ending signal during start-up waits until there is a window to close.
    sessionEnd = std::make_unique<SessionEnd>([this] { endOnSignal(); });
}

// The signals stay caught until both windows have written their keys.
ProgramWindows::~ProgramWindows()
{
    ending = true;
    window.reset();
    fileViewer.reset();
}

void ProgramWindows::exec()
{
    window->show();
    QApplication::exec();
}

void ProgramWindows::endOnSignal()
{
    if (!ending) {
        window->FileExitClick();
        if (!ending)
            return; // the user chose to go on
    }
    boxes.sayOnStandardError();
}
