#include "run/SearchRun.h"

#include "run/ThreadCount.h"
#include "walk/ParallelWalk.h"
#include "walk/PathUtils.h"

#include <memory>

namespace {

// One thread of a walk on threads: reports through the walker's hooks, as a walk on one thread
// does, so that the owner's handlers still hand each file on; its files go into a batch of
// its own.
class HandingOn : public ParallelWalk::Visitor {
public:
    HandingOn(TFileIterator& walker, ParallelRun& threads) : walker(walker), threads(threads) {}

    void threadStarts() override { threads.attach(batch); }
    void threadEnds() override { threads.detach(); }
    bool processDir(const DirStr& dir) override
    {
        if (walker.OnProcessDir)
            walker.OnProcessDir(dir);
        return !threads.isCancelled();
    }
    bool foundFile(const std::string& path, const TSearchRec& record) override
    {
        if (walker.OnFoundFile)
            walker.OnFoundFile(path, record);
        return !threads.isCancelled();
    }

private:
    TFileIterator& walker;
    ParallelRun& threads;
    FileBatch batch;
};

} // namespace

std::string SearchProblem::text() const
{
    const char* const what = kind == ScanProblem::Open ? "Unable to open file : " : "Unable to close file : ";
    return what + path;
}

SearchRun::SearchRun(TFileIterator& walker, SearchBuffers& buffers)
    : walker(walker)
    , buffers(buffers)
    , scanner(buffers)
{
    scanner.keepGoing = [this] { return keepGoing(); };
    scanner.onProblem = [this](ScanProblem kind, const std::string& path) {
        sink->problem(SearchProblem{kind, path});
    };
    walker.OnProcessDir = [this](const std::string&) { processDir(); };
    walker.OnFoundFile = [this](const std::string& path, const TSearchRec& record) {
        foundFile(path, record);
    };
    walker.processMessages = [this] { processMessages(); };
}

SearchCounts SearchRun::run(const SearchRequest& request, SearchSink& runSink)
{
    sink = &runSink;
    counts = {};
    cancelled = false;
    start = normalDirectory(request.startDirectory);
    scanner.setSearch(request.text, request.type, request.letterCase);
    walker.SetIterateSubDirs(request.searchSubdirs);
    throttle.restart();
    // Without its buffers the front end finds nothing, and neither do the threads.
    std::unique_ptr<ParallelRun> threads;
    if (request.threads > 1 && buffers.isComplete()) {
        // Walk threads taken out of the count also scan while the queue is full.
        const unsigned scanning = scanThreadsOf(request.threads);
        threads = std::make_unique<ParallelRun>(request, scanning, request.threads - scanning);
    }
    if (threads && threads->hasWorkers())
        runOnThreads(request, *threads);
    else
        walkEveryMask(request);
    sink->progress(counts);
    return counts;
}

void SearchRun::walkEveryMask(const SearchRequest& request)
{
    for (const std::string& mask : request.masks) {
        if (cancelled)
            break;
        walker.Run(mask, start);
    }
}

void SearchRun::walkOnThreads(const SearchRequest& request, ParallelRun& threads)
{
    std::vector<std::unique_ptr<HandingOn>> visitors;
    std::vector<ParallelWalk::Visitor*> pointers;
    for (unsigned i = 0; i < walkThreadsOf(request.threads); ++i) {
        visitors.push_back(std::make_unique<HandingOn>(walker, threads));
        pointers.push_back(visitors.back().get());
    }
    ParallelWalk walk;
    for (const std::string& mask : request.masks) {
        if (threads.isCancelled())
            break;
        walk.Run(mask, start, request.searchSubdirs, pointers);
    }
}

void SearchRun::runOnThreads(const SearchRequest& request, ParallelRun& threads)
{
    parallel = &threads;
    try {
        counts = threads.run([this, &request, &threads] { walkOnThreads(request, threads); }, *sink, throttle);
    } catch (...) {
        parallel = nullptr;
        throw;
    }
    cancelled = threads.isCancelled();
    parallel = nullptr;
}

SearchCounts SearchRun::countsSoFar() const
{
    return parallel != nullptr ? parallel->countsSoFar() : counts;
}

// Also asked here, so that a tree of directories without a matching file lets events run. A
// cancel here lets the walker report one more file, which is then neither counted nor scanned.
void SearchRun::processDir()
{
    // On threads the walk asks the run itself whether it goes on.
    if (parallel != nullptr) {
        parallel->processDir();
        return;
    }
    ++counts.dirs;
    keepGoing();
}

void SearchRun::foundFile(const std::string& path, const TSearchRec& record)
{
    if (parallel != nullptr) {
        parallel->handOn(path, record);
        return;
    }
    if (cancelled)
        return;
    ++counts.files;
    if (!scanner.containsText(path, record.directoryDescriptor(), record.nameInDirectory()))
        return;
    ++counts.found;
    sink->foundFile(path);
}

void SearchRun::processMessages()
{
    if (parallel != nullptr) {
        if (parallel->isCancelled())
            walker.SetCancelSearch(true);
        return;
    }
    keepGoing();
}

bool SearchRun::keepGoing()
{
    // Counted from the end of the report, so that a slow report (a long list to merge, a
    // window to paint) does not take over the run.
    if (throttle.due()) {
        sink->progress(counts);
        throttle.restart();
    }
    if (!cancelled && !sink->keepGoing()) {
        cancelled = true;
        walker.SetCancelSearch(true);
    }
    return !cancelled;
}
