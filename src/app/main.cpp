#include "widgets/ProgramPicture.h"
#include "app/SingleInstance.h"
#include "widgets/MessageBoxes.h"
#include "engine/SettingsFileName.h"
#include "search/TfrmRummageW.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <string>

namespace {

void bringToFront(QWidget& window)
{
    // A maximised window stays maximised; only a minimised one is restored.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

int run(MessageBoxes& boxes)
{
    const std::string iniFileName = settingsFileFor(QCoreApplication::applicationFilePath().toStdString(),
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    SingleInstance instance(QString::fromStdString(iniFileName));
    if (instance.isAnotherInstanceRunning())
        return 0;

    TfrmRummageW window(iniFileName, boxes);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] { bringToFront(window); });
    window.show();
    QApplication::exec();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rummagew"));
    QApplication::setDesktopFileName(QStringLiteral("rummagew"));
    QApplication::setWindowIcon(programIcon());
    QtMessageBoxes boxes;
    try {
        return run(boxes);
    } catch (const std::exception& error) {
        // Start-up itself failed (the settings directory, for one); say why instead of aborting.
        boxes.showError(nullptr, QString::fromLocal8Bit(error.what()));
        return 0;
    }
}
