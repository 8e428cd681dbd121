#pragma once

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <stop_token>
#include <vector>

// Wakes every wait on the given condition variables once stop is requested; the waits check the
// token in their predicate. The mutex is taken before the notify, so a waiter that has just
// found no stop requested cannot miss the wake-up. Registered once for a run's whole life: a
// std::condition_variable_any registers a callback with the shared stop state at every wait,
// which the threads of a run, waiting for every batch, would contend for.
class WakeOnStop {
public:
    WakeOnStop(std::stop_token stop, std::mutex& mutex, std::initializer_list<std::condition_variable*> waits)
        : mutex(mutex)
        , waits(waits)
        , callback(std::move(stop), Wake{this})
    {
    }
    WakeOnStop(const WakeOnStop&) = delete;
    WakeOnStop& operator=(const WakeOnStop&) = delete;

private:
    struct Wake {
        WakeOnStop* self;
        void operator()() const
        {
            {
                const std::lock_guard lock(self->mutex);
            }
            for (std::condition_variable* wait : self->waits)
                wait->notify_all();
        }
    };

    std::mutex& mutex;
    const std::vector<std::condition_variable*> waits;
    std::stop_callback<Wake> callback; // last: it may run at once, in the constructor
};
