#pragma once

#include <QElapsedTimer>

#include <functional>

// Lets pending window events run during long work. Pumping more often than every 10 ms of work
// changes nothing a user sees, so calls in between return at once.
class EventPump {
public:
    explicit EventPump(std::function<void()> beforePumping);

    void pumpIfDue();
    void pumpNow();

private:
    static constexpr qint64 IntervalMilliseconds = 10;
    std::function<void()> beforePumping;
    QElapsedTimer sinceLastPump;
};
