#pragma once

#include "app/ProgramMessageBoxes.h"

#include <memory>
#include <string>

class SessionEnd;
class SingleInstance;
class TfrmFileViewer;
class TfrmRummageW;
class ViewerDialogs;
class ViewerLink;

// The two windows that live for the whole run, the main window and the viewer, and the event
// loop, which runs until the main window has closed. The program never outlives its main window:
// whatever else is open then (the viewer with changes the user declined to save, a dialog) ends
// with it, and nothing asks a second time. An ending signal closes the main window as File, Exit
// does, at any moment: a signal during a box of the start or of the end closes it, and the loop
// does not run. Once it has, what is still to say goes to standard error rather than into a box.
class ProgramWindows {
public:
    ProgramWindows(const std::string& iniFileName, MessageBoxes& screenBoxes, ViewerDialogs& viewerDialogs);
    // The main window writes its keys first, then the viewer its own.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TfrmRummageW& mainWindow() const { return *window; }
    TfrmFileViewer& viewer() const { return *fileViewer; }
    MessageBoxes& messageBoxes() { return boxes; }

    // Later starts' directories and requests to come forward, acted on from the event loop.
    void answerLaterStarts(SingleInstance& instance);

    // Shows the main window and runs the event loop until it has closed; at once when a signal
    // has already ended the program.
    void exec();

private:
    void endOnSignal();

    ProgramMessageBoxes boxes;
    bool ending = false; // the main window has closed, or the program ends without it
    bool windowsMade = false;
    // Before the windows: their start can show a box, during which a signal must end the program.
    std::unique_ptr<SessionEnd> sessionEnd;
    std::unique_ptr<TfrmRummageW> window;
    std::unique_ptr<TfrmFileViewer> fileViewer;
    std::unique_ptr<ViewerLink> link;
};
