/*
 * Searches a list of files for hits and hands them to a sink in list order, with or without worker
 * threads. Workers take files by number and fill each file's slot with parts, while the calling
 * thread empties the slot of the head file and then moves head on. One mutex guards the slots and
 * counters; workers wait when they are too far ahead, and a stop wakes them all. The sink is
 * called on the calling thread alone.
 */
#include "run/HitRun.h"

#include "run/OwnDescriptorTable.h"

#include <pthread.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// One file's lines into parts of about PartBytes, each given to hand as it fills.
template <typename Hand>
HitFinder::Result findInParts(HitFinder& finder, const std::string& path, std::uint64_t& hits,
    const std::atomic<bool>& stopped, Hand&& hand)
{
    // One block is reused for all parts. The clear after each hand also restores it when hand has
    // moved its contents away.
    HitBlock block;
    const HitFinder::Result result = finder.find(path, [&](const HitLine& line) {
        block.add(line);
        // Context lines fill the block but are not counted as hits.
        if (!line.isContext)
            ++hits;
        if (block.footprint() < HitRun::PartBytes)
            return !stopped.load(std::memory_order_relaxed);
        const bool goOn = hand(block);
        block.clear();
        return goOn;
    });
    // The remainder is handed on only after a complete search; if it is refused, the file counts
    // as stopped.
    if (result == HitFinder::Result::Done && !block.empty() && !hand(block))
        return HitFinder::Result::Stopped;
    return result;
}

void prepare(HitFinder& finder, const SearchRequest& request)
{
    finder.setSearch(request.text, request.type, request.letterCase);
    finder.setContext(request.contextBefore, request.contextAfter);
}

} // namespace

std::uint64_t HitRun::run(const SearchRequest& request, std::size_t fileCount, const PathAt& pathAt, HitSink& sink)
{
    reported = 0;
    stopped = false;
    // One thread or at most one file: everything runs on the calling thread, without slots or
    // locks.
    if (request.threads <= 1 || fileCount <= 1) {
        HitFinder finder;
        prepare(finder, request);
        finder.keepGoing = [&] {
            if (!sink.keepGoing())
                stopped = true;
            return !stopped;
        };
        for (std::size_t file = 0; file < fileCount && !stopped; ++file) {
            std::uint64_t hits = 0;
            const HitFinder::Result result = findInParts(finder, std::string(pathAt(file)), hits, stopped,
                [&](const HitBlock& block) {
                    sink.hits(file, block);
                    if (!sink.keepGoing())
                        stopped = true;
                    return !stopped;
                });
            // A file cut short gets no fileDone and its hits are left out of the total, though
            // parts of it may have reached the sink.
            if (result == HitFinder::Result::Stopped || stopped)
                break;
            reported += hits;
            sink.fileDone(file, hits, result);
            if (!sink.keepGoing())
                stopped = true;
        }
        return reported;
    }
    files = fileCount;
    next = 0;
    head = 0;
    fileSlots.clear();
    for (std::size_t i = 0; i < Window * request.threads; ++i)
        fileSlots.push_back(std::make_unique<Slot>());
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < request.threads && i < fileCount; ++i)
        workers.emplace_back([this, &request, &pathAt] { workerThread(request, pathAt); });
    deliver(fileCount, sink);
    // Needed when deliver returns early: workers may still be waiting for room that nobody will
    // make.
    stopAll();
    // Joins the threads, which hold references to request and pathAt, before those can go out of
    // scope.
    workers.clear();
    return reported;
}

void HitRun::stopAll()
{
    {
        // Under the mutex, so that a worker which has just found stopped false is already waiting
        // when the notifications come.
        const std::lock_guard lock(mutex);
        stopped = true;
    }
    windowRoom.notify_all();
    for (const auto& slot : fileSlots)
        slot->partRoom.notify_all();
}

void HitRun::workerThread(const SearchRequest& request, const PathAt& pathAt)
{
    pthread_setname_np(pthread_self(), "rummage hits");
    takeOwnDescriptorTable();
    HitFinder finder;
    prepare(finder, request);
    finder.keepGoing = [this] { return !stopped.load(std::memory_order_relaxed); };
    std::string path;
    for (;;) {
        std::size_t file = 0;
        {
            std::unique_lock lock(mutex);
            // With 8 slots and head at 3, file 10 may be taken, but file 11 waits until head
            // reaches 4.
            windowRoom.wait(lock, [this] { return stopped || next >= files || next < head + fileSlots.size(); });
            if (stopped || next >= files)
                return;
            file = next++;
            Slot& slot = slotOf(file);
            slot.parts.clear();
            slot.done = false;
            // Called under the mutex, so pathAt is never entered by two workers at once.
            path.assign(pathAt(file));
        }
        std::uint64_t hits = 0;
        const HitFinder::Result result
            = findInParts(finder, path, hits, stopped, [&](HitBlock& block) { return hand(file, block); });
        bool isHead = false;
        {
            const std::lock_guard lock(mutex);
            Slot& slot = slotOf(file);
            // Set after the last part was handed over, so whoever sees done under the mutex also
            // sees all the parts.
            slot.done = true;
            slot.hits = hits;
            slot.result = result;
            // Only the head file's end is worth a wake-up; a later file's state is tested when
            // head gets there.
            isHead = file == head;
        }
        if (isHead)
            changed.notify_one();
    }
}

// A file ahead of the one being handed on waits here once it holds MostParts parts.
bool HitRun::hand(std::size_t file, HitBlock& block)
{
    std::unique_lock lock(mutex);
    Slot& slot = slotOf(file);
    slot.partRoom.wait(lock, [&] { return stopped || slot.parts.size() < MostParts; });
    if (stopped)
        return false;
    slot.parts.push_back(std::move(block));
    const bool isHead = file == head;
    lock.unlock();
    if (isHead)
        changed.notify_one();
    return true;
}

// Takes the head file's parts in one swap and calls the sink without the lock, so that workers go
// on meanwhile. The wait ends after 10 milliseconds at the latest, so the sink's keepGoing is
// asked even while no hits arrive.
void HitRun::deliver(std::size_t fileCount, HitSink& sink)
{
    constexpr auto Period = std::chrono::milliseconds(10);
    std::deque<HitBlock> parts;
    // Only this thread changes head while workers run, so it may read it without the mutex; the
    // change itself is locked because workers read it.
    while (head < fileCount) {
        bool done = false;
        std::uint64_t hits = 0;
        HitFinder::Result result = HitFinder::Result::Done;
        {
            std::unique_lock lock(mutex);
            Slot& slot = slotOf(head);
            // A worker has taken the head file once next is past it.
            changed.wait_for(lock, Period, [&] { return next > head && (!slot.parts.empty() || slot.done); });
            // Until a worker has taken the head file, its slot has not been reset for it and must
            // not be read.
            if (next > head) {
                parts.swap(slot.parts);
                done = slot.done;
                hits = slot.hits;
                result = slot.result;
            }
        }
        if (!parts.empty())
            slotOf(head).partRoom.notify_one();
        for (const HitBlock& block : parts) {
            sink.hits(head, block);
            if (!sink.keepGoing())
                return;
        }
        parts.clear();
        if (!sink.keepGoing())
            return;
        // Parts may still follow, so head stays on this file.
        if (!done)
            continue;
        if (result == HitFinder::Result::Stopped)
            return;
        reported += hits;
        sink.fileDone(head, hits, result);
        {
            const std::lock_guard lock(mutex);
            ++head;
        }
        // One step of head lets in one more file, so one worker is enough to wake.
        windowRoom.notify_one();
    }
}
