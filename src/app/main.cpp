#include "app/ProgramWindows.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "engine/SettingsFileName.h"
#include "run/DescriptorLimit.h"
#include "search/TfrmRummageW.h"
#include "viewer/ViewerDialogs.h"
#include "widgets/AltLetterGuard.h"
#include "widgets/DesignedLook.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgramPicture.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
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
    ProgramWindows program(iniFileName, boxes, viewerDialogs);
    QObject::connect(&instance, &SingleInstance::activationRequested, &program.mainWindow(),
        [&program] { bringToFront(program.mainWindow()); });
    program.exec();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    SessionEnd::holdEndingSignals();
    raiseDescriptorLimit();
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
