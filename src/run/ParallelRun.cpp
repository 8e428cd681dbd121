#include "run/ParallelRun.h"

#include "run/DirectoryReopener.h"
#include "run/OwnDescriptorTable.h"

#include <pthread.h>

#include <optional>
#include <system_error>
#include <utility>

ParallelRun::ParallelRun(const SearchRequest& request, std::size_t workerCount, std::size_t walkThreadCount,
    std::size_t queuedBatches, std::stop_source stop)
    : stop(std::move(stop))
    , queue(queuedBatches, this->stop.get_token())
{
    for (std::size_t i = 0; i < workerCount + walkThreadCount; ++i) {
        auto worker = std::make_unique<ScanWorker>(request, scanners);
        if (!worker->hasBuffers())
            continue;
        if (workers.size() < workerCount)
            workers.push_back(std::move(worker));
        else
            walkHelpers.push_back(std::move(worker));
    }
    for (const std::unique_ptr<ScanWorker>& helper : walkHelpers)
        walkThreads.addHelper(*helper);
    queue.setWorkerCount(workers.size());
}

void ParallelRun::setFileLimits(FileLimits* limits)
{
    for (const auto* group : {&workers, &walkHelpers}) {
        for (const std::unique_ptr<ScanWorker>& worker : *group)
            worker->fileScanner().limits = limits;
    }
}

void ParallelRun::reopenDirectoriesFrom(std::string start)
{
    reopenStart = std::move(start);
}

void ParallelRun::setFoundHooks(const std::function<FoundFileHook*()>& makeHook)
{
    for (const auto* group : {&workers, &walkHelpers}) {
        for (const std::unique_ptr<ScanWorker>& worker : *group)
            worker->fileScanner().whileFound = makeHook();
    }
    const FoundFileHook* hook = workers.empty() ? nullptr : workers.front()->fileScanner().whileFound;
    keptDescriptor = hook != nullptr ? hook->keptDescriptor() : -1;
}

// Only a run left by an exception still has threads here; a finished run is not stopped after
// the fact, since its stop tells the owner whether it was cancelled.
ParallelRun::~ParallelRun()
{
    if (walker.joinable())
        cancel();
    joinAll();
}

SearchCounts ParallelRun::run(const std::function<void()>& walk, SearchSink& sink, ProgressThrottle& throttle)
{
    startThreads(walk);
    failure.guard([&] { passOn(sink, throttle); });
    joinAll();
    failure.rethrow();
    return countsSoFar();
}

// Until every thread is done, or one of them (or the sink) has thrown.
void ParallelRun::passOn(SearchSink& sink, ProgressThrottle& throttle)
{
    outbox.waitForWalkStart();
    for (;;) {
        const bool done = outbox.allEnded();
        if (failure.hasFailed())
            return;
        outbox.deliver(sink);
        if (done)
            return;
        if (throttle.due()) {
            sink.progress(countsSoFar());
            throttle.restart();
        }
        if (!isCancelled() && !sink.keepGoing())
            cancel();
        outbox.waitForProblem(throttle.period());
    }
}

// A limit on processes may refuse some threads: the run goes on with the workers it has. The
// walk thread comes first, since without it no worker has anything to do.
void ParallelRun::startThreads(const std::function<void()>& walk)
{
    try {
        walker = std::jthread([this, &walk] { walkThread(walk); });
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "Unable to start a search thread");
    }
    outbox.workersStart(workers.size());
    std::size_t started = 0;
    try {
        for (; started < workers.size(); ++started)
            workers[started]->thread = std::jthread([this, &self = *workers[started]] { workerThread(self); });
    } catch (const std::system_error& error) {
        if (started == 0) {
            cancel();
            joinAll();
            throw std::system_error(error.code(), "Unable to start a search thread");
        }
    }
    // Until the queue learns how many pop, no worker can find it drained and leave.
    outbox.workersRefused(workers.size() - started);
    queue.setWorkerCount(started);
    workers.resize(started);
}

void ParallelRun::walkThread(const std::function<void()>& walk)
{
    pthread_setname_np(pthread_self(), "rummage walk");
    failure.guard(walk);
    queue.finish();
    outbox.walkEnds();
}

void ParallelRun::dirNotOpened(const std::string& dir)
{
    outbox.addProblem(ScanProblem::OpenDirectory, dir);
}

void ParallelRun::workerThread(ScanWorker& worker)
{
    pthread_setname_np(pthread_self(), "rummage scan");
    failure.guard([this, &worker] {
        // Made and ended on this thread: its descriptors are in this thread's table.
        std::optional<DirectoryReopener> directories;
        if (!reopenStart.empty()) {
            takeOwnDescriptorTable(keptDescriptor);
            directories.emplace(reopenStart);
        }
        worker.scanUntilDrained(directories ? &*directories : nullptr);
    });
    outbox.workerEnds();
}

SearchCounts ParallelRun::countsSoFar() const
{
    SearchCounts counts;
    counts.dirs = walkThreads.dirs();
    for (const auto* group : {&workers, &walkHelpers}) {
        for (const std::unique_ptr<ScanWorker>& worker : *group) {
            counts.files += worker->files();
            counts.found += worker->hits();
        }
    }
    return counts;
}

// Every wait of the threads wakes on the stop by itself.
void ParallelRun::cancel()
{
    stop.request_stop();
}

void ParallelRun::joinAll()
{
    if (walker.joinable())
        walker.join();
    for (const std::unique_ptr<ScanWorker>& worker : workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}
