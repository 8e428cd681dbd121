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
        // Keys and clicks are taken now, held by the caller (see HeldKeys): left in the queue
        // until the dialog shows, they would be dropped as input to a window it blocks.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return false;
    }
    return true;
}
