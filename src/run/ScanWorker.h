#pragma once

#include "base/FileDescriptor.h"
#include "run/DirectoryReopener.h"
#include "run/FileBatch.h"
#include "run/FileBatchQueue.h"
#include "run/RunOutbox.h"
#include "run/SearchRequest.h"
#include "run/SharedFile.h"
#include "scan/FileScanner.h"
#include "scan/SearchBuffers.h"

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// A scanner of a run on threads: its buffers and FileScanner, and the batches it takes from the
// queue. It counts each file whose scan ends (a shared file's last range counts it) and hands the
// names found to the outbox after each batch. A file of at least 2 × LeastSharedPart still to
// read it shares with a worker that waits, at a chunk edge; once the walk is over, half of the
// batch it still holds.
//
// Threads. One thread at a time uses a ScanWorker: a worker's own thread, or the walk thread
// that has taken a walk helper from the run's free helpers (the mutex that guards those orders
// one walk thread's use before the next one's). Only files() and hits() are read by another
// thread, the calling one, for progress.
class ScanWorker {
public:
    // What the scanners of a run share. Set up before the run's threads start and not changed
    // while they run; the hooks are the run's own.
    struct Shared {
        Shared(FileBatchQueue& queue, RunOutbox& outbox, std::stop_token stop, const std::string& reopenStart,
            const std::function<void(const std::string&)>& beforeScan, const std::function<void()>& whilePaused);

        FileBatchQueue& queue;
        RunOutbox& outbox;
        std::stop_token stop;
        const std::string& reopenStart; // empty: the batches carry the walk's descriptors
        const std::function<void(const std::string& path)>& beforeScan;
        const std::function<void()>& whilePaused;
    };

    // The least part of a big file that a worker gives to one that waits: at a few gigabytes a
    // second a few milliseconds of work, worth a descriptor and a trip through the queue.
    static constexpr off_t LeastSharedPart = 8 * 1024 * 1024;

    ScanWorker(const SearchRequest& request, const Shared& shared);
    ScanWorker(const ScanWorker&) = delete;
    ScanWorker& operator=(const ScanWorker&) = delete;

    // False when its buffers could not be had: it must not scan.
    bool hasBuffers() const { return buffers.isComplete(); }
    FileScanner& fileScanner() { return scanner; }

    // A worker's work: every batch the queue gives until it is drained or the run stopped.
    // directories, when not null, opens the batches' directories on the calling thread.
    void scanUntilDrained(DirectoryReopener* directories);
    // A walk helper's: one queued batch, when there is one at once.
    bool scanOneQueued(DirectoryReopener* directories);

    std::uint64_t files() const { return filesDone.load(std::memory_order_relaxed); }
    std::uint64_t hits() const { return hitsFound.load(std::memory_order_relaxed); }

    std::jthread thread; // a worker's; started and joined by the run

private:
    void scanBatch(DirectoryReopener* directories);
    bool scan(std::size_t index, int directory);
    void scanRange(DirectoryReopener* directories);
    FileDescriptor openSharedFile(const SharedFile& file, DirectoryReopener* directories) const;
    off_t shareRest(const FileScanner::FileRange& rest);
    void endRange(bool found);
    void count(const std::string& path, bool found);

    const Shared& shared;
    SearchBuffers buffers;
    FileScanner scanner;
    std::vector<std::string> found;      // since the last hand-over to the outbox
    bool stopped = false;                // the scan of the current file was cancelled
    std::string name;                    // of the file being scanned whole
    std::shared_ptr<SharedFile> sharing; // the file being scanned a range of, once shared
    FileBatch batch;                     // being scanned
    FileBatch rest;                      // of it, handed over
    // Written by the thread that uses the worker, read for progress by the calling thread.
    alignas(64) std::atomic<std::uint64_t> filesDone{0};
    std::atomic<std::uint64_t> hitsFound{0};
};
