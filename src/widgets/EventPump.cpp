/*
 * Processes the application's pending events from inside long work, calling an optional hook
 * first.
 */
#include "widgets/EventPump.h"

#include <QCoreApplication>

EventPump::EventPump(std::function<void()> beforePumping)
    : beforePumping(std::move(beforePumping))
{
    sinceLastPump.start();
}

void EventPump::pumpIfDue()
{
    if (sinceLastPump.elapsed() >= IntervalMilliseconds)
        pumpNow();
}

void EventPump::pumpNow()
{
    if (beforePumping)
        beforePumping();
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not count towards the next interval.
    sinceLastPump.restart();
}
