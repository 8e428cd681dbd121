/*
 * Turns an ending signal into a plain call from the event loop. The handler writes to one end of a
 * socket pair, a notifier watches the other, and signalled empties it and calls exitAsFileExit.
 * The constructor sets up pair, notifier and handlers before it unblocks the signals, so one held
 * since start-up finds everything ready.
 */
#include "app/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler can reach no object; it finds the pipe here. Only one SessionEnd exists.
volatile std::sig_atomic_t signalPipe = -1;

void onSignal(int)
{
    // write can change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    if (signalPipe >= 0)
        [[maybe_unused]]
        const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

constexpr int EndingSignals[] = {SIGTERM, SIGHUP};

sigset_t endingSignals()
{
    sigset_t endingSet;
    sigemptyset(&endingSet);
    for (const int signal : EndingSignals)
        sigaddset(&endingSet, signal);
    return endingSet;
}

} // namespace

void SessionEnd::holdEndingSignals()
{
    // Threads inherit the mask of the thread that starts them, so those started while it holds do
    // not take these signals.
    const sigset_t endingSet = endingSignals();
    ::pthread_sigmask(SIG_BLOCK, &endingSet, nullptr);
}

SessionEnd::SessionEnd(std::function<void()> exitAsFileExit)
    : exitAsFileExit(std::move(exitAsFileExit))
{
    // Non-blocking at both ends: the handler cannot hang on a full buffer, and the read loop in
    // signalled stops once the bytes are gone.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe) == 0) {
        signalPipe = pipe[0];
        notifier = new QSocketNotifier(pipe[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &SessionEnd::signalled);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : EndingSignals)
            ::sigaction(signal, &action, nullptr);
    }
    // Done even when no pair could be made; the signals then act as they did before.
    const sigset_t endingSet = endingSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &endingSet, nullptr);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { this->exitAsFileExit(); });
    }
}

SessionEnd::~SessionEnd()
{
    // The handlers go first, then signalPipe, then the descriptors, so no handler writes to a
    // closed number.
    for (const int signal : EndingSignals)
        std::signal(signal, SIG_DFL);
    signalPipe = -1;
    // By number, not owned: the signal handler writes to the pipe until signalPipe is cleared.
    for (const int end : pipe) {
        if (end >= 0)
            ::close(end);
    }
}

void SessionEnd::signalled()
{
    char bytes[16];
    // Three signals before the loop turns leave three bytes, read together here, and the exit is
    // called once.
    while (::read(pipe[1], bytes, sizeof bytes) > 0) {
    }
    exitAsFileExit();
}
