#include "viewer/LoadWait.h"

#include <QCoreApplication>
#include <QProgressDialog>

bool LoadWait::run(QWidget* parent, const std::function<bool()>& isDone, const std::function<double()>& addPart)
{
    constexpr int Steps = 1000;
    QProgressDialog progress(QStringLiteral("Reading the rest of the file..."), QStringLiteral("Cancel"), 0, Steps, parent);
    progress.setWindowTitle(QStringLiteral("Please wait"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ShowAfterMilliseconds);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    while (!isDone()) {
        const double done = addPart();
        progress.setValue(int(done * Steps));
        // Until the dialog shows, keys and clicks wait in the queue: run now, they would start
        // another command in the middle of this one.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (progress.wasCanceled())
            return false;
    }
    return true;
}
