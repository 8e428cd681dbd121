/*
 * Searches files on several threads yet reports them in list order. Workers take file numbers from
 * next and fill each file's slot with parts; the calling thread, in deliver(), empties the slot of
 * head, calls the sink without the lock, and then advances head, which frees that slot for a later
 * file. With one thread or one file the caller does all the work without slots. A stop wakes every
 * wait, and the workers are joined before run() returns or rethrows.
 */
#include "run/HitRun.h"

#include "run/OwnDescriptorTable.h"
#include "walk/ThreadFailure.h"

#include <pthread.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// One file's lines into parts of about PartBytes, each given to hand as it fills.
template <typename Hand>
HitFinder::Result findInParts(HitFinder& finder, const std::string& path, std::uint64_t& hits,
    const std::stop_token& stop, Hand&& hand)
{
    HitBlock block;
    const HitFinder::Result result = finder.find(path, [&](const HitLine& line) {
        block.add(line);
        if (!line.isContext)
            ++hits;
        if (block.footprint() < HitRun::PartBytes)
            return !stop.stop_requested();
        const bool goOn = hand(block);
        // A hand that moved the block out leaves it in an unspecified state, so it is cleared
        // before the next line is added.
        block.clear();
        return goOn;
    });
    // The last part is seldom full and goes out here, if the search ended normally. A refusal
    // becomes Stopped, so the file is not reported as done.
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
    // A requested stop cannot be withdrawn, so each run needs a new source, set before any token
    // is taken from it.
    stop = std::stop_source();
    const std::stop_token stopped = stop.get_token();
    if (request.threads <= 1 || fileCount <= 1) {
        HitFinder finder;
        prepare(finder, request);
        finder.keepGoing = [&] {
            if (!sink.keepGoing())
                stop.request_stop();
            return !stopped.stop_requested();
        };
        for (std::size_t file = 0; file < fileCount && !stopped.stop_requested(); ++file) {
            std::uint64_t hits = 0;
            const HitFinder::Result result = findInParts(finder, std::string(pathAt(file)), hits, stopped,
                [&](const HitBlock& block) {
                    sink.hits(file, block);
                    if (!sink.keepGoing())
                        stop.request_stop();
                    return !stopped.stop_requested();
                });
            if (result == HitFinder::Result::Stopped || stopped.stop_requested())
                break;
            reported += hits;
            sink.fileDone(file, hits, result);
            if (!sink.keepGoing())
                stop.request_stop();
        }
        return reported;
    }
    files = fileCount;
    next = 0;
    head = 0;
    fileSlots.clear();
    // With 4 threads there are 8 slots, and file 9 uses slot 1.
    for (std::size_t i = 0; i < Window * request.threads; ++i)
        fileSlots.push_back(std::make_unique<Slot>());
    ThreadFailure failure(stop);
    // Registered once the slots exist, as wakeAll() walks them. The callback runs on the thread
    // that requests the stop and locks mutex, so a stop must never be requested with mutex held.
    const std::stop_callback wake(stopped, [this] { wakeAll(); });
    std::vector<std::jthread> workers;
    failure.guard([&] {
        for (unsigned i = 0; i < request.threads && i < fileCount; ++i)
            workers.emplace_back([this, &failure, &request, &pathAt] {
                failure.guard([&] { workerThread(request, pathAt); });
            });
        deliver(fileCount, sink);
    });
    // After an early return of deliver(), workers may still be waiting for room; without this stop
    // the join in clear() would hang. A jthread's own stop request does not reach this source.
    stop.request_stop();
    workers.clear();
    failure.rethrow();
    return reported;
}

// Every wait of the run checks the stop in its predicate; the lock keeps a waiter that has just
// found it not requested from missing the wake-up.
void HitRun::wakeAll()
{
    {
        const std::lock_guard lock(mutex);
    }
    changed.notify_all();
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
    const std::stop_token stopped = stop.get_token();
    finder.keepGoing = [&stopped] { return !stopped.stop_requested(); };
    std::string path;
    for (;;) {
        std::size_t file = 0;
        {
            std::unique_lock lock(mutex);
            // A file may be taken only while its slot is free: with 8 slots and head at 3, files
            // up to 10 may start, as file 11 would share slot 3 with the head.
            windowRoom.wait(lock, [&] {
                return stopped.stop_requested() || next >= files || next < head + fileSlots.size();
            });
            if (stopped.stop_requested() || next >= files)
                return;
            file = next++;
            Slot& slot = slotOf(file);
            // Reset under the same lock that advances next, so deliver() never takes an earlier
            // file's state for this one's.
            slot.parts.clear();
            slot.done = false;
            // Copied under the lock, so the workers' calls of pathAt never overlap.
            path.assign(pathAt(file));
        }
        std::uint64_t hits = 0;
        const HitFinder::Result result
            = findInParts(finder, path, hits, stopped, [&](HitBlock& block) { return hand(file, block); });
        bool isHead = false;
        {
            const std::lock_guard lock(mutex);
            Slot& slot = slotOf(file);
            slot.done = true;
            slot.hits = hits;
            slot.result = result;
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
    // The head file waits here too, until deliver() takes its parts; at 4 parts of about 256 KiB a
    // slot holds roughly 1 MiB.
    slot.partRoom.wait(lock, [&] { return stop.stop_requested() || slot.parts.size() < MostParts; });
    if (stop.stop_requested())
        return false;
    slot.parts.push_back(std::move(block));
    const bool isHead = file == head;
    lock.unlock();
    if (isHead)
        changed.notify_one();
    return true;
}

void HitRun::deliver(std::size_t fileCount, HitSink& sink)
{
    // The wait ends after this time even without news, so the sink is asked whether to go on while
    // a long file yields nothing.
    constexpr auto Period = std::chrono::milliseconds(10);
    std::deque<HitBlock> parts;
    while (head < fileCount) {
        bool done = false;
        std::uint64_t hits = 0;
        HitFinder::Result result = HitFinder::Result::Done;
        {
            std::unique_lock lock(mutex);
            Slot& slot = slotOf(head);
            // A worker has taken the head file once next is past it.
            changed.wait_for(lock, Period, [&] {
                return stop.stop_requested() || (next > head && (!slot.parts.empty() || slot.done));
            });
            // Only a worker that threw stops the run from within.
            if (stop.stop_requested())
                return;
            // After a timeout the head may not have been taken yet, and its slot may still hold
            // the done and hits of the file that used it before.
            if (next > head) {
                // parts is empty here, so the swap empties the slot, and the sink can be called
                // without holding up the workers.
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
        // done was read under the same lock as the parts, so once it is true no part of this file
        // can follow.
        if (!done)
            continue;
        if (result == HitFinder::Result::Stopped)
            return;
        reported += hits;
        sink.fileDone(head, hits, result);
        {
            // Only this thread changes head and may read it without the lock; the write needs it
            // because workers read head in their waits.
            const std::lock_guard lock(mutex);
            ++head;
        }
        windowRoom.notify_one();
    }
}
