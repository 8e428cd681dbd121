#pragma once

#include "base/WakeOnStop.h"
#include "run/FileBatch.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stop_token>
#include <vector>

// The bounded queue between the walk and the scanning workers: the walk waits while it is
// full, so the paths waiting to be scanned never grow with the size of the tree. Emptied
// batches come back through it, so once the run is going no batch allocates.
//
// Threads: the walk threads push, offer and tryPop (a walk thread that scans while the queue is
// full); the workers pop, and offer the parts of their work they hand over. mutex guards every
// field but the two atomics, which are written under it and read without it where a stale
// answer only costs a moment (whether to hand on a part-filled batch, or to split work). It is
// never held while another lock is taken or a batch is scanned; the batches move in and out by
// std::move, so the lock is held for a few pointer copies. A worker that finds the queue empty
// waits, once the walk is finished, until every worker waits (isDrained), since one still
// scanning may hand part of its work over. Every wait wakes on the run's stop.
class FileBatchQueue {
public:
    // Once stop is requested no one waits here any more and what is queued stays unscanned.
    FileBatchQueue(std::size_t capacity, std::stop_token stop);

    // How many workers pop: once the walk is done, one that waits goes on waiting while
    // another still scans, as that one may hand part of its work over.
    void setWorkerCount(std::size_t count);

    // Moves the batch in and leaves batch empty, with a spare batch's storage. Waits while the
    // queue is full; false, with nothing queued, once the run is stopped.
    bool push(FileBatch& batch);
    // Like push, but never waits: false, leaving batch as it is, when the queue is full.
    bool offer(FileBatch& batch);
    // Gives batch's storage back and moves the next batch into it. Waits while the queue is
    // empty; false when the run is stopped, or finished and empty with every worker waiting.
    bool pop(FileBatch& batch);
    // Like pop, but never waits, and its caller does not count among the workers: false when
    // no batch is queued.
    bool tryPop(FileBatch& batch);
    // No batch comes any more; the workers take what is queued and stop.
    void finish();

    // True while a worker waits for a batch: the walk then hands on a part-filled one.
    bool hasWaitingWorker() const { return waitingWorkers.load(std::memory_order_relaxed) > 0; }
    // True once finish() was called: no batch comes from the walk any more.
    bool isFinished() const { return walkDone.load(std::memory_order_relaxed); }

private:
    bool queue(FileBatch& batch, std::unique_lock<std::mutex>& lock);
    void giveBack(FileBatch& batch);
    void take(FileBatch& batch, std::unique_lock<std::mutex>& lock);
    bool isDrained() const { return finished && batches.empty() && waitingWorkers == workerCount; }

    const std::size_t capacity;
    const std::stop_token stop;
    std::size_t workerCount = 1; // guarded by mutex
    std::mutex mutex;
    std::condition_variable notEmpty;
    std::condition_variable notFull;
    std::deque<FileBatch> batches;              // guarded by mutex
    std::vector<FileBatch> spares;              // guarded by mutex
    bool finished = false;                      // guarded by mutex
    std::atomic<std::size_t> waitingWorkers{0}; // written under mutex
    std::atomic<bool> walkDone{false};          // finished, for a read without the lock
    WakeOnStop wakeOnStop{stop, mutex, {&notEmpty, &notFull}};
};
