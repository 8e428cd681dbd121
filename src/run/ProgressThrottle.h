#pragma once

#include <chrono>

// Says when progress is due: at most once per interval of work.
class ProgressThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressThrottle(Clock::duration interval)
        : interval(interval)
    {
    }

    void restart() { last = Clock::now(); }
    bool due()
    {
        const Clock::time_point now = Clock::now();
        if (now - last < interval)
            return false;
        last = now;
        return true;
    }

private:
    Clock::duration interval;
    Clock::time_point last = Clock::now();
};
