#pragma once

#include "base/WakeOnStop.h"
#include "run/SearchSink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// What the threads of a run hand to the calling thread (the names found, the problems), how the
// run stands (the walk started, ended, the workers still running), and the pause while the sink
// shows a problem. Every call but deliver() and the waits of the calling thread may come from
// any thread of the run.
//
// Locks. mutex guards the outbox and the run's state; pauseMutex pairs with resumed for the
// pause. Neither is held while the other is taken, nor while the sink is called.
//
// The pause. While the sink shows a problem (a message box that may wait for the user) paused
// is set: waitWhilePaused() holds every thread that would start a new file until the sink has
// returned; those under way finish. deliver() clears it under pauseMutex and wakes them.
class RunOutbox {
public:
    explicit RunOutbox(std::stop_token stop);

    void addProblem(ScanProblem kind, const std::string& path);
    // Takes the names out of found.
    void handOver(std::vector<std::string>& found);
    void walkStarts();
    void walkEnds();
    void workersStart(std::size_t count);
    // Of those that workersStart() counted, before any could end.
    void workersRefused(std::size_t count);
    void workerEnds();
    // False once the run is stopped; whilePaused, when set, is called before a wait.
    bool waitWhilePaused(const std::function<void()>& whilePaused);

    // The calling thread's side. The sink hears about each name and problem once.
    void waitForWalkStart();
    bool allEnded();
    // Until a problem waits, every thread has ended, or period has passed.
    void waitForProblem(std::chrono::steady_clock::duration period);
    void deliver(SearchSink& sink);

private:
    bool endedLocked() const { return walkFinished && workersRunning == 0; }

    std::stop_token stop;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> foundOut;      // guarded by mutex
    std::vector<SearchProblem> problemsOut; // guarded by mutex
    bool walkStarted = false;               // guarded by mutex
    bool walkFinished = false;              // guarded by mutex
    std::size_t workersRunning = 0;         // guarded by mutex

    std::atomic<bool> paused{false}; // written under pauseMutex when cleared
    std::mutex pauseMutex;
    std::condition_variable resumed;
    WakeOnStop wakeOnStop{stop, pauseMutex, {&resumed}};
};
