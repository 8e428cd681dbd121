#pragma once

#include "run/FileBatchQueue.h"
#include "run/ProgressThrottle.h"
#include "run/RunOutbox.h"
#include "run/ScanWorker.h"
#include "run/SearchRequest.h"
#include "run/SearchSink.h"
#include "run/WalkHandOff.h"
#include "scan/FileScanner.h"
#include "walk/ThreadFailure.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// A search run spread over threads: it starts them, passes on what they find, and joins them. A
// file is counted in "Total Files" when its scan has finished (or it could not be opened; not
// when it was left out as too big or binary), so
// after a cancel the counters hold exactly the files examined and the found names exactly the
// files found.
//
// The threads and what each owns.
// - The calling thread (the window's, or the command line's main thread) runs run(): it alone
//   calls the sink, passing on found names, problems and progress every throttle period, so the
//   sink hears every call on that thread as with one thread. It owns this object; it sets it up
//   before the threads start, and nothing of the set-up changes while they run.
// - The walk thread runs the walk, which starts the further walk threads of ParallelWalk. Each
//   walk thread owns a WalkHandOff for as long as it walks: the batch in the making and, while
//   it holds one, a walk helper (a ScanWorker of walkHelpers, one for each walk thread that
//   scans, see planThreads). The helpers pass from walk thread to walk thread through the free
//   list of WalkHandOff::Shared, under its mutex, so one walk thread at a time uses a helper.
// - Each worker thread owns its ScanWorker of workers: buffers, scanner, the batch being scanned
//   and the names found since the last hand-over to the outbox.
// Of a ScanWorker only its two counters are read by another thread, the calling one for
// progress; they are written by the one thread that uses it at the time.
//
// How the work goes. A walk thread hands on its files in batches of up to BatchFiles
// (WalkHandOff) files of one directory; it hands on a part-filled batch when a worker waits.
// Each worker opens and closes its files in a descriptor table of its own (OwnDescriptorTable),
// where the walk's descriptors mean nothing: it opens the batch's directory again beneath the
// start, no link followed (DirectoryReopener), and each file relative to it as the walk would.
// Where the kernel cannot open a path so, each batch carries a descriptor of its own of the
// directory instead, and the workers share the process's table.
// The batches go through the bounded queue (FileBatchQueue). Work moves to where a core would
// idle: a walk thread with a helper that finds the queue full scans a queued batch itself
// instead of waiting for room (below five threads the walk thread comes on top of those that
// scan and only waits); once the walk is over a worker that still holds several files of a batch
// gives half of them to one that waits; and a worker with at least 2 × LeastSharedPart of a file
// still to read gives the second half of the rest to one that waits, at a chunk edge (see
// ScanWorker). Each range is read from two bytes before its start to the text's length past its
// end, so an occurrence is judged by the file's true bytes; the range that ends last counts the
// file, once (SharedFile).
//
// Locks. The outbox (RunOutbox) has its lock and the pause's, the walk threads' shared part its
// helpers' lock, the queue and the walk locks of their own inside. No lock is ever taken while
// another is held, and no lock is held while a file is scanned, a directory listed or the sink
// called. While the sink shows a problem no thread starts a new file (RunOutbox's pause).
//
// The stop. One std::stop_source per run, the owner's: cancel() requests it when the sink says
// no, and failure when any thread of the run, the calling one included, throws. Every wait of
// the threads (the queue's, the pause's, the walk's) wakes on its token, the scanners ask it
// between chunks, and a stopped run drops what is queued. The threads are jthreads and all are
// joined before run() returns or throws.
class ParallelRun {
public:
    // The buffers of the workers, and of as many walk threads, are obtained here; one whose
    // buffers cannot be had is left out. The queue holds queuedBatches at most. stop is the
    // run's: the sink's "no" requests it here, and every thread stops on it.
    ParallelRun(const SearchRequest& request, std::size_t workers, std::size_t walkThreads,
        std::size_t queuedBatches, std::stop_source stop);
    ~ParallelRun();
    ParallelRun(const ParallelRun&) = delete;
    ParallelRun& operator=(const ParallelRun&) = delete;

    // False when not one worker could get its buffers.
    bool hasWorkers() const { return !workers.empty(); }
    // Every scanner's limits on the files it opens (see FileScanner::limits).
    void setFileLimits(FileLimits* limits);
    // Before run(): the workers take descriptor tables of their own and every scanning thread
    // opens the batches' directories itself, beneath start (the walk's), so that the batches
    // carry no descriptor. Where DirectoryReopener is available only.
    void reopenDirectoriesFrom(std::string start);
    // Every scanner's hook for the files it finds (FileScanner::whileFound), one made for each.
    void setFoundHooks(const std::function<FoundFileHook*()>& makeHook);

    // Runs walk() on the walk thread (each thread that walks builds a WalkHandOff on walkShared())
    // and the workers until both are done or the sink cancels. Rethrows, once every
    // thread has ended, the first exception of walk(), of a scan or of the sink: before any
    // report when walk() threw before the first directory. Searches with the
    // workers that could be started; throws std::system_error, before any report and with
    // every thread it started joined, when not one worker or not the walk thread could be.
    SearchCounts run(const std::function<void()>& walk, SearchSink& sink, ProgressThrottle& throttle);

    WalkHandOff::Shared& walkShared() { return walkThreads; }
    // A directory the walk could not open for want of descriptors: a problem for the sink.
    void dirNotOpened(const std::string& dir);

    bool isCancelled() const { return stop.stop_requested(); }

    // For tests: called with a file's path just before a worker scans it whole, on that worker.
    std::function<void(const std::string& path)> beforeScan;
    // For tests: called on a thread that scans when it finds a problem shown, before it waits.
    std::function<void()> whilePaused;

    SearchCounts countsSoFar() const;

private:
    void startThreads(const std::function<void()>& walk);
    void passOn(SearchSink& sink, ProgressThrottle& throttle);
    void walkThread(const std::function<void()>& walk);
    void workerThread(ScanWorker& worker);
    void cancel();
    void joinAll();

    std::stop_source stop;
    ThreadFailure failure{stop};
    FileBatchQueue queue;
    RunOutbox outbox{stop.get_token()};
    std::string reopenStart; // empty: the batches carry the walk's descriptors
    int keptDescriptor = -1; // in the workers' own tables, for the found files' hooks
    ScanWorker::Shared scanners{queue, outbox, stop.get_token(), reopenStart, beforeScan, whilePaused};
    WalkHandOff::Shared walkThreads{queue, outbox, stop.get_token(), reopenStart};
    // Set up before the threads start and not changed while they run (startThreads drops the
    // workers that could not be started before the queue lets any worker leave).
    std::vector<std::unique_ptr<ScanWorker>> workers;
    std::vector<std::unique_ptr<ScanWorker>> walkHelpers; // lent to the walk threads
    std::jthread walker;
};
