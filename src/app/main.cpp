#include "widgets/ProgramPicture.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "widgets/AltLetterGuard.h"
#include "widgets/DesignedLook.h"
#include "widgets/MessageBoxes.h"
#include "engine/SettingsFileName.h"
#include "search/TfrmRummageW.h"
#include "app/ViewerLink.h"
#include "viewer/TfrmFileViewer.h"
#include "viewer/ViewerDialogs.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

int run(MessageBoxes& boxes)
{
    const std::string iniFileName = settingsFileFor(QCoreApplication::applicationFilePath().toStdString(),
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    SingleInstance instance(QString::fromStdString(iniFileName));
    if (instance.isAnotherInstanceRunning())
        return 0;

    QtViewerDialogs viewerDialogs;
    auto window = std::make_unique<TfrmRummageW>(iniFileName, boxes);
    auto viewer = std::make_unique<TfrmFileViewer>(iniFileName, boxes, viewerDialogs);
    ViewerLink link(*viewer);
    window->setViewer(&link);
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(),
        [&window] { bringToFront(*window); });
    const SessionEnd sessionEnd([&window] { window->FileExitClick(); });
    window->show();
    QApplication::exec();
    // The main window writes its keys first, then the viewer its own.
    window.reset();
    viewer.reset();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    SessionEnd::holdEndingSignals();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rummagew"));
    QApplication::setDesktopFileName(QStringLiteral("rummagew"));
    QApplication::setWindowIcon(programIcon());
    const AltLetterGuard altLetters;
    QtMessageBoxes boxes;
    try {
        return run(boxes);
    } catch (const std::exception& error) {
        // Start-up itself failed (the settings directory, for one); say why instead of aborting.
        boxes.showError(nullptr, QString::fromLocal8Bit(error.what()));
        return 0;
    }
}
