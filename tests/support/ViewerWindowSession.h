#pragma once

#include "app/ViewerLink.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/WindowSession.h"
#include "viewer/TfrmFileViewer.h"

#include <memory>

// The main window and the viewer as the program wires them, the viewer's dialogs answered by a
// script.
struct ViewerWindowSession : WindowSession {
    ScriptedViewerDialogs dialogs;
    std::unique_ptr<TfrmFileViewer> viewer;
    std::unique_ptr<ViewerLink> link;

    void startWithViewer()
    {
        start();
        viewer = std::make_unique<TfrmFileViewer>(iniPath(), boxes, dialogs);
        link = std::make_unique<ViewerLink>(*viewer);
        window->setViewer(link.get());
    }
    // The main window goes first: it holds the link to the viewer.
    ~ViewerWindowSession()
    {
        window.reset();
        viewer.reset();
    }
};
