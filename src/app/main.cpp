#include "app/InterruptedSaveOffer.h"
#include "app/ProgramWindows.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/WindowArguments.h"
#include "files/OverwriteJournal.h"
#include "run/DescriptorLimit.h"
#include "search/TfrmRummageW.h"
#include "settings/SettingsFileName.h"
#include "viewer/ViewerDialogs.h"
#include "widgets/AltLetterGuard.h"
#include "widgets/ErrorText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgramPicture.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <signal.h>

namespace {

int run(MessageBoxes& boxes, const WindowArguments& arguments)
{
    const std::string iniFileName = settingsFileFor(QCoreApplication::applicationFilePath().toStdString(),
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    SingleInstance instance(QString::fromStdString(iniFileName));
    if (instance.isAnotherInstanceRunning(arguments.directory))
        return 0;

    QtViewerDialogs viewerDialogs;
    ProgramWindows program(iniFileName, boxes, viewerDialogs);
    program.answerLaterStarts(instance);
    OverwriteJournal journal = OverwriteJournal::ofUser();
    InterruptedSaveOffer::offer(journal, program.messageBoxes(), &program.mainWindow());
    if (!arguments.directory.empty())
        program.mainWindow().showStartDirectory(arguments.directory);
    program.exec();
    return 0;
}

// --help and --version answer before the window system is asked for a display.
int answerArguments(const WindowArguments& arguments)
{
    if (arguments.action == WindowArguments::Action::Help)
        std::fputs(WindowArguments::usage().c_str(), stdout);
    else if (arguments.action == WindowArguments::Action::Version)
        std::fputs(WindowArguments::version().c_str(), stdout);
    else
        std::fprintf(stderr, "rummagew: %s\n%s", arguments.error.c_str(), WindowArguments::usage().c_str());
    return arguments.action == WindowArguments::Action::Error ? 2 : 0;
}

// Beyond the file size limit a write then fails with EFBIG, which a save reports with what became
// of the file, instead of the signal killing the program and the user's edits; a handler, unlike
// SIG_IGN, is not handed on to the programs started from here.
void failWritesBeyondTheSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

std::string currentDirectory()
{
    // With the error code, a current directory that has been removed gives an empty path; the
    // throwing form would end the program, since main calls this outside its try block.
    std::error_code unknown;
    return std::filesystem::current_path(unknown).string();
}

} // namespace

int main(int argc, char* argv[])
{
    const WindowArguments asked = WindowArguments::parse(argc, argv, currentDirectory());
    if (asked.action == WindowArguments::Action::Help || asked.action == WindowArguments::Action::Version)
        return answerArguments(asked);
    SessionEnd::holdEndingSignals();
    failWritesBeyondTheSizeLimit();
    raiseDescriptorLimit();
    QApplication application(argc, argv);
    const WindowArguments arguments = WindowArguments::parse(argc, argv, currentDirectory());
    if (arguments.action != WindowArguments::Action::Run)
        return answerArguments(arguments);
    QApplication::setApplicationName(QStringLiteral("rummagew"));
    QApplication::setDesktopFileName(QStringLiteral("rummagew"));
    QApplication::setWindowIcon(programIcon());
    const AltLetterGuard altLetters;
    QtMessageBoxes boxes;
    try {
        return run(boxes, arguments);
    } catch (const std::exception& error) {
        // Start-up itself failed (the settings directory, for one); say why instead of aborting.
        boxes.showError(nullptr, errorText(error));
        return 0;
    }
}
