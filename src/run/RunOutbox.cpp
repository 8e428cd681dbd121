/*
 * Gathers what the run's threads report under one mutex and lets the calling thread take it in
 * bulk. Names and problems pile up in two lists that deliver() swaps out, while the walk flags and
 * the worker count tell when nothing more can come. A worker hands over its names before
 * workerEnds(), so a deliver() made after allEnded() returned true leaves nothing behind.
 */
#include "run/RunOutbox.h"

#include <iterator>
#include <utility>

RunOutbox::RunOutbox(std::stop_token stop)
    : stop(std::move(stop))
{
}

void RunOutbox::addProblem(ScanProblem kind, const std::string& path)
{
    {
        const std::lock_guard lock(mutex);
        problemsOut.push_back(SearchProblem{kind, path});
    }
    changed.notify_all();
}

// Wakes nobody: names wait for the caller's next round, at the latest one period later.
void RunOutbox::handOver(std::vector<std::string>& found)
{
    if (found.empty())
        return;
    const std::lock_guard lock(mutex);
    if (foundOut.empty())
        foundOut.swap(found);
    else
        foundOut.insert(foundOut.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    found.clear();
}

void RunOutbox::walkStarts()
{
    {
        const std::lock_guard lock(mutex);
        walkStarted = true;
    }
    changed.notify_all();
}

void RunOutbox::walkEnds()
{
    {
        const std::lock_guard lock(mutex);
        walkFinished = true;
    }
    changed.notify_all();
}

// Comes before the first worker thread starts, since workerEnds() would take an unsigned zero
// below its range.
void RunOutbox::workersStart(std::size_t count)
{
    const std::lock_guard lock(mutex);
    workersRunning = count;
}

void RunOutbox::workersRefused(std::size_t count)
{
    const std::lock_guard lock(mutex);
    workersRunning -= count;
}

void RunOutbox::workerEnds()
{
    {
        const std::lock_guard lock(mutex);
        --workersRunning;
    }
    changed.notify_all();
}

bool RunOutbox::waitWhilePaused(const std::function<void()>& whilePaused)
{
    if (paused.load()) {
        if (whilePaused)
            whilePaused();
        std::unique_lock lock(pauseMutex);
        resumed.wait(lock, [this] { return !paused.load() || stop.stop_requested(); });
    }
    return !stop.stop_requested();
}

void RunOutbox::waitForWalkStart()
{
    std::unique_lock lock(mutex);
    // A walk that throws before its first directory sets only walkFinished.
    changed.wait(lock, [this] { return walkStarted || walkFinished; });
}

bool RunOutbox::allEnded()
{
    const std::lock_guard lock(mutex);
    return endedLocked();
}

void RunOutbox::waitForProblem(std::chrono::steady_clock::duration period)
{
    std::unique_lock lock(mutex);
    changed.wait_for(lock, period, [this] { return !problemsOut.empty() || endedLocked(); });
}

void RunOutbox::deliver(SearchSink& sink)
{
    std::vector<std::string> found;
    std::vector<SearchProblem> problems;
    {
        const std::lock_guard lock(mutex);
        found.swap(foundOut);
        problems.swap(problemsOut);
    }
    for (const std::string& path : found)
        sink.foundFile(path);
    for (const SearchProblem& problem : problems) {
        paused.store(true);
        sink.problem(problem);
        {
            // Without the lock, a thread that had just tested paused but not yet slept would miss
            // the wake.
            const std::lock_guard lock(pauseMutex);
            paused.store(false);
        }
        resumed.notify_all();
    }
}
