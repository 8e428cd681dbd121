#pragma once

#include "run/DirectoryReopener.h"
#include "run/FileBatch.h"
#include "run/FileBatchQueue.h"
#include "run/RunOutbox.h"
#include "run/ScanWorker.h"
#include "walk/TSearchRec.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// One walk thread's side of a run on threads, built on that thread for as long as it walks: its
// batch in the making and, when one is free, one of the walk helpers (ScanWorker), with which it
// scans while the queue is full. Its end hands on what is left and gives the helper back.
// Used by its own thread alone; what the walk threads share is in Shared.
class WalkHandOff {
public:
    // Number of files a batch holds before the walk hands it on; it hands on a batch also
    // when the next file is in another directory.
    static constexpr std::size_t BatchFiles = 32;

    // What the walk threads of a run share. The references are set up before the threads start.
    class Shared {
    public:
        Shared(FileBatchQueue& queue, RunOutbox& outbox, std::stop_token stop, const std::string& reopenStart);

        // Before the threads start: a helper to lend to the walk threads.
        void addHelper(ScanWorker& helper) { freeHelpers.push_back(&helper); }
        std::uint64_t dirs() const { return dirsListed.load(std::memory_order_relaxed); }

    private:
        friend class WalkHandOff;
        ScanWorker* takeHelper();
        void giveBack(ScanWorker* helper);

        FileBatchQueue& queue;
        RunOutbox& outbox;
        std::stop_token stop;
        const std::string& reopenStart; // empty: the batches carry the walk's descriptors
        std::mutex helperMutex;
        std::vector<ScanWorker*> freeHelpers; // guarded by helperMutex
        alignas(64) std::atomic<std::uint64_t> dirsListed{0};
    };

    explicit WalkHandOff(Shared& run);
    ~WalkHandOff();
    WalkHandOff(const WalkHandOff&) = delete;
    WalkHandOff& operator=(const WalkHandOff&) = delete;

    // Neither hands anything on once the run is stopped.
    void processDir();
    void handOn(const std::string& path, const TSearchRec& record);

private:
    bool push();

    Shared& run;
    FileBatch filling;
    ScanWorker* helper = nullptr;
    std::optional<DirectoryReopener> directories; // the helper's, on this thread
};
