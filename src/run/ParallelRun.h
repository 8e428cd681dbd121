#pragma once

#include "engine/FileScanner.h"
#include "engine/SearchBuffers.h"
#include "engine/WakeOnStop.h"
#include "run/DirectoryReopener.h"
#include "run/FileBatch.h"
#include "run/FileBatchQueue.h"
#include "run/ProgressThrottle.h"
#include "run/SearchRequest.h"
#include "run/SearchSink.h"
#include "run/SharedFile.h"
#include "walk/TSearchRec.h"
#include "walk/ThreadFailure.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// A search run spread over threads. A file is counted in "Total Files" when its scan has
// finished (or it could not be opened), so after a cancel the counters hold exactly the files
// examined and the found names exactly the files found.
//
// The threads. The calling thread (the window's, or the command line's main thread) runs run():
// it only passes found names, problems and progress to the sink, every throttle period, so the
// sink hears every call on that thread as with one thread. The walk thread runs the walk, which
// starts the further walk threads of ParallelWalk; each walk thread reports through a WalkThread
// of its own, which owns its batch in the making and, for the walk threads that scan (see
// planThreads), one of walkHelpers' scanners. The workers each own a Worker: buffers, scanner,
// the batch being scanned and the names found since the last hand-over. Nothing of a Worker is
// shared but its two counters, written by its thread alone and summed by the calling thread.
//
// How the work goes. A walk thread hands on its files in batches of up to BatchFiles files of
// one directory; it hands on a part-filled batch when a worker waits. Each worker opens and
// closes its files in a descriptor table of its own (OwnDescriptorTable), where the walk's
// descriptors mean nothing: it opens the batch's directory again beneath the start, no link
// followed (DirectoryReopener), and each file relative to it as the walk would. Where the kernel
// cannot open a path so, each batch carries a descriptor of its own of the directory instead,
// and the workers share the process's table.
// The batches go through the bounded queue (FileBatchQueue). Work moves to where a core would
// idle: a walk thread with a scanner that finds the queue full scans a queued batch itself
// instead of waiting for room (below five threads the walk thread comes on top of those that
// scan and only waits); once the walk is over a worker that still holds several files of a batch
// gives half of them to one that waits; and a worker with at least 2 × LeastSharedPart of a file
// still to read gives the second half of the rest to one that waits, at a chunk edge. Each range
// is read from two bytes before its start to the text's length past its end, so an occurrence is
// judged by the file's true bytes; the range that ends last counts the file, once (SharedFile).
//
// Locks. helperMutex guards freeHelpers; outboxMutex guards the outbox and the run's state
// below it; pauseMutex pairs with resumed for the pause. The queue and the walk have a lock of
// their own inside. No lock is ever taken while another is held, and no lock is held while a
// file is scanned, a directory listed or the sink called.
//
// The pause. While the sink shows a problem (a message box that may wait for the user) paused
// is set: no worker, and no walk thread that scans, starts a new file until the sink returns;
// those under way finish. The calling thread clears it under pauseMutex and wakes them.
//
// The stop. One std::stop_source per run, the owner's: cancel() requests it when the sink says
// no, and failure when any thread of the run, the calling one included, throws. Every wait of
// the threads (the queue's, the pause's, the walk's) wakes on its token, the scanners ask it
// between chunks, and a stopped run drops what is queued. The threads are jthreads and all are
// joined before run() returns or throws.
class ParallelRun {
    struct Worker;

public:
    // Number of files a batch holds before the walk hands it on; it hands on a batch also
    // when the next file is in another directory.
    static constexpr std::size_t BatchFiles = 32;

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

    // Runs walk() on the walk thread (it reports through WalkThread objects, one per thread
    // that walks) and the workers until both are done or the sink cancels. Rethrows, once every
    // thread has ended, the first exception of walk(), of a scan or of the sink: before any
    // report when walk() threw before the first directory. Searches with the
    // workers that could be started; throws std::system_error, before any report and with
    // every thread it started joined, when not one worker or not the walk thread could be.
    SearchCounts run(const std::function<void()>& walk, SearchSink& sink, ProgressThrottle& throttle);

    // One walk thread's side of the run, built on that thread for as long as it walks: its
    // batch in the making and, when one is free, one of the walk threads' scanners, with which
    // it scans while the queue is full. Its end hands on what is left and gives the scanner back.
    class WalkThread {
    public:
        explicit WalkThread(ParallelRun& run);
        ~WalkThread();
        WalkThread(const WalkThread&) = delete;
        WalkThread& operator=(const WalkThread&) = delete;

        // Neither hands anything on once the run is stopped.
        void processDir();
        void handOn(const std::string& path, const TSearchRec& record);

    private:
        bool push();

        ParallelRun& run;
        FileBatch filling;
        Worker* helper = nullptr;
        std::optional<DirectoryReopener> directories; // the helper's, on this thread
    };

    // A directory the walk could not open for want of descriptors: a problem for the sink.
    void dirNotOpened(const std::string& dir);

    bool isCancelled() const { return stop.stop_requested(); }

    // For tests: called with a file's path just before a worker scans it whole, on that worker.
    std::function<void(const std::string& path)> beforeScan;
    // For tests: called on a thread that scans when it finds a problem shown, before it waits.
    std::function<void()> whilePaused;

    SearchCounts countsSoFar() const;

private:
    struct Worker {
        explicit Worker(const SearchRequest& request);

        SearchBuffers buffers;
        FileScanner scanner;
        std::vector<std::string> found; // since the last hand-over to the outbox
        bool stopped = false;           // the scan of the current file was cancelled
        std::string name;               // of the file being scanned whole
        std::shared_ptr<SharedFile> sharing; // the file being scanned a range of, once shared
        FileBatch batch;                // being scanned
        FileBatch rest;                 // of it, handed over
        // Written by the worker alone, read for progress by the calling thread.
        alignas(64) std::atomic<std::uint64_t> files{0};
        std::atomic<std::uint64_t> hits{0};
        std::jthread thread;
    };

    void startThreads(const std::function<void()>& walk);
    void addProblem(ScanProblem kind, const std::string& path);
    void passOn(SearchSink& sink, ProgressThrottle& throttle);
    void walkThread(const std::function<void()>& walk);
    void workerThread(Worker& worker);
    void scanBatch(Worker& worker, FileBatch& batch, DirectoryReopener* directories);
    bool scan(Worker& worker, const FileBatch& batch, std::size_t index, int directory);
    void scanRange(Worker& worker, const FileBatch& batch, DirectoryReopener* directories);
    int openSharedFile(const SharedFile& file, DirectoryReopener* directories);
    off_t shareRest(Worker& worker, const FileScanner::FileRange& rest);
    void endRange(Worker& worker, bool found);
    void count(Worker& worker, const std::string& path, bool found);
    bool waitWhilePaused();
    void handOver(Worker& worker);
    void deliver(SearchSink& sink);
    void cancel();
    void joinAll();

    std::stop_source stop;
    ThreadFailure failure{stop};
    FileBatchQueue queue;
    // Set up before the threads start and not changed while they run (startThreads drops the
    // workers that could not be started before the queue lets any worker leave).
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::unique_ptr<Worker>> walkHelpers; // the walk threads' scanners
    std::string reopenStart; // empty: the batches carry the walk's descriptors
    int keptDescriptor = -1; // in the workers' own tables, for the found files' hooks
    std::mutex helperMutex;
    std::vector<Worker*> freeHelpers; // guarded by helperMutex
    std::jthread walker;
    alignas(64) std::atomic<std::uint64_t> dirs{0};

    // A problem being shown: no worker starts a new file until the sink has returned.
    std::atomic<bool> paused{false}; // written under pauseMutex when cleared
    std::mutex pauseMutex;
    std::condition_variable resumed;
    WakeOnStop wakeOnStop{stop.get_token(), pauseMutex, {&resumed}};

    // What the threads hand to the calling thread, and how the run stands.
    std::mutex outboxMutex;
    std::condition_variable outboxChanged;
    std::vector<std::string> foundOut;      // guarded by outboxMutex
    std::vector<SearchProblem> problemsOut; // guarded by outboxMutex
    bool walkStarted = false;               // guarded by outboxMutex
    bool walkFinished = false;              // guarded by outboxMutex
    std::size_t workersRunning = 0;         // guarded by outboxMutex
};
