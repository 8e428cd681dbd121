#pragma once

#include "run/HitSink.h"
#include "run/SearchRequest.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <vector>

// Finds the hits of a list of files with the run's rule on request.threads threads and hands
// them to the sink in the list's order. Memory stays bounded: a file ahead of the one being
// handed on holds at most MostParts parts before its thread waits, and at most Window files
// per thread are under way.
class HitRun {
public:
    static constexpr std::size_t PartBytes = 256 * 1024;
    static constexpr std::size_t MostParts = 4;
    static constexpr std::size_t Window = 2;

    using PathAt = std::function<std::string_view(std::size_t)>;

    // Returns the hit lines reported; a run the sink stopped returns what it had handed on.
    // Rethrows, once every thread has ended, the first exception of a worker (pathAt included)
    // or of the sink, which stops the other threads.
    std::uint64_t run(const SearchRequest& request, std::size_t files, const PathAt& pathAt, HitSink& sink);

private:
    // Each condition variable has its waiters of one kind, so that a change wakes only a
    // thread that can go on: the calling thread on changed, a worker that may take a file on
    // windowRoom, the worker of a file with MostParts parts on its slot's partRoom.
    struct Slot {
        std::deque<HitBlock> parts;
        bool done = false;
        std::uint64_t hits = 0;
        HitFinder::Result result = HitFinder::Result::Done;
        std::condition_variable partRoom;
    };

    void workerThread(const SearchRequest& request, const PathAt& pathAt);
    bool hand(std::size_t file, HitBlock& block);
    void deliver(std::size_t files, HitSink& sink);
    void wakeAll();
    Slot& slotOf(std::size_t file) { return *fileSlots[file % fileSlots.size()]; }

    std::mutex mutex;
    std::condition_variable changed;
    std::condition_variable windowRoom;
    std::vector<std::unique_ptr<Slot>> fileSlots; // file i in slot i % fileSlots.size()
    std::size_t files = 0;
    std::size_t next = 0;  // the next file a worker takes
    std::size_t head = 0;  // the file being handed on
    std::stop_source stop; // the run's: the sink's "no", or a worker that threw
    std::uint64_t reported = 0;
};
