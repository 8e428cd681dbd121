#include "run/WalkHandOff.h"

#include <string_view>
#include <utility>

WalkHandOff::Shared::Shared(FileBatchQueue& queue, RunOutbox& outbox, std::stop_token stop,
    const std::string& reopenStart)
    : queue(queue)
    , outbox(outbox)
    , stop(std::move(stop))
    , reopenStart(reopenStart)
{
}

ScanWorker* WalkHandOff::Shared::takeHelper()
{
    const std::lock_guard lock(helperMutex);
    if (freeHelpers.empty())
        return nullptr;
    ScanWorker* helper = freeHelpers.back();
    freeHelpers.pop_back();
    return helper;
}

void WalkHandOff::Shared::giveBack(ScanWorker* helper)
{
    const std::lock_guard lock(helperMutex);
    freeHelpers.push_back(helper);
}

WalkHandOff::WalkHandOff(Shared& run)
    : run(run)
    , helper(run.takeHelper())
{
    if (helper != nullptr && !run.reopenStart.empty())
        directories.emplace(run.reopenStart);
}

WalkHandOff::~WalkHandOff()
{
    if (!filling.empty())
        run.queue.push(filling);
    if (helper != nullptr)
        run.giveBack(helper);
}

void WalkHandOff::processDir()
{
    if (run.dirsListed.fetch_add(1, std::memory_order_relaxed) == 0)
        run.outbox.walkStarts();
    // A directory listed slowly must not keep idle workers waiting for a part-filled batch.
    if (!filling.empty() && run.queue.hasWaitingWorker())
        run.queue.push(filling);
}

void WalkHandOff::handOn(const std::string& path, const TSearchRec& record)
{
    if (run.stop.stop_requested())
        return;
    const bool reopens = !run.reopenStart.empty();
    const std::string_view name
        = reopens || record.directoryDescriptor() >= 0 ? record.Name() : std::string_view(path);
    if (!filling.takes(path, name) && !push())
        return;
    filling.add(path, name, reopens ? -1 : record.directoryDescriptor());
    if (filling.size() >= BatchFiles)
        push();
}

// The walk lists faster than the workers scan, so the queue is often full: rather than wait
// for room, a walk thread with a helper scans a queued batch itself meanwhile.
bool WalkHandOff::push()
{
    if (helper == nullptr)
        return run.queue.push(filling);
    while (!run.queue.offer(filling)) {
        if (run.stop.stop_requested())
            return false;
        helper->scanOneQueued(directories ? &*directories : nullptr);
    }
    return true;
}
