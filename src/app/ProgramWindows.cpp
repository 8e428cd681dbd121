#include "app/ProgramWindows.h"

#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/ViewerLink.h"
#include "search/TfrmRummageW.h"
#include "viewer/TfrmFileViewer.h"
#include "widgets/DesignedLook.h"

#include <QApplication>

ProgramWindows::ProgramWindows(const std::string& iniFileName, MessageBoxes& screenBoxes,
    ViewerDialogs& viewerDialogs)
    : boxes(screenBoxes)
    , sessionEnd(std::make_unique<SessionEnd>([this] { endOnSignal(); }))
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
    windowsMade = true;
}

// The signals stay caught until both windows have written their keys.
ProgramWindows::~ProgramWindows()
{
    ending = true;
    window.reset();
    fileViewer.reset();
}

void ProgramWindows::answerLaterStarts(SingleInstance& instance)
{
    QObject::connect(&instance, &SingleInstance::directoryRequested, window.get(),
        [this](const QByteArray& directory) { window->showStartDirectory(directory.toStdString()); });
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(), [this] { bringToFront(*window); });
}

void ProgramWindows::exec()
{
    if (ending)
        return;
    window->show();
    QApplication::exec();
}

void ProgramWindows::endOnSignal()
{
    if (!ending && windowsMade) {
        window->FileExitClick();
        if (!ending)
            return; // the user chose to go on
    } else {
        // Before the windows are made or after the main window has closed there is nothing to
        // ask: a box open now closes, and the rest only makes or ends the windows, which write
        // their keys as at File, Exit.
        ending = true;
        QCoreApplication::exit(0);
    }
    boxes.sayOnStandardError();
}
