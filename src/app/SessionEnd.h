#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the program as File, Exit does, settings written, when the desktop session ends: on
// SIGTERM and SIGHUP (log-out, a closed terminal, `kill`) and on the session manager's request
// to commit data. The signals only write a byte into a pipe; the exit itself runs from the event
// loop, where closing a window is allowed.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    // Called first thing in main, before any thread starts: an ending signal that comes during
    // start-up then waits until there is a SessionEnd to end the program.
    static void holdEndingSignals();

    explicit SessionEnd(std::function<void()> exitAsFileExit);
    ~SessionEnd() override;

private:
    void signalled();

    std::function<void()> exitAsFileExit;
    int pipe[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};
