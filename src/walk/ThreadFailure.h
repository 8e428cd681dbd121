#pragma once

#include <atomic>
#include <exception>
#include <stop_token>
#include <utility>

// What ends a run whose thread threw: every thread of the run does its work through guard(),
// which keeps the first exception and requests the run's stop, so that the other threads, all
// of whose waits wake on that stop, end instead of waiting for the one that died; the owner
// joins them all and then calls rethrow(). An exception never leaves a thread (a std::jthread
// would end the program) nor leaves its counters as if it still worked.
//
// Threads: guard() on any thread of the run; rethrow() on the owner's once every thread that
// may call guard() has been joined, which orders the kept exception before it.
class ThreadFailure {
public:
    explicit ThreadFailure(std::stop_source stop)
        : stop(std::move(stop))
    {
    }
    ThreadFailure(const ThreadFailure&) = delete;
    ThreadFailure& operator=(const ThreadFailure&) = delete;

    // Runs work; true when it returned, false when it threw.
    template <typename Work>
    bool guard(Work&& work) noexcept
    {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (...) {
            keep(std::current_exception());
            return false;
        }
    }

    bool hasFailed() const { return taken.load(std::memory_order_acquire); }
    // Throws the first exception kept, if any.
    void rethrow() const;

private:
    void keep(std::exception_ptr error) noexcept;

    std::stop_source stop;
    std::atomic<bool> taken{false};
    std::exception_ptr first; // written once, by the thread that set taken
};
