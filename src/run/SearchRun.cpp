#include "run/SearchRun.h"

#include "walk/PathUtils.h"

#include <memory>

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
    if (request.threads > 1 && buffers.isComplete())
        threads = std::make_unique<ParallelRun>(request, request.threads);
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
        if (parallel != nullptr ? parallel->isCancelled() : cancelled)
            break;
        walker.Run(mask, start);
    }
}

void SearchRun::runOnThreads(const SearchRequest& request, ParallelRun& threads)
{
    parallel = &threads;
    try {
        counts = threads.run([this, &request] { walkEveryMask(request); }, *sink, throttle);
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
    if (parallel != nullptr) {
        if (!parallel->processDir())
            walker.SetCancelSearch(true);
        return;
    }
    ++counts.dirs;
    keepGoing();
}

void SearchRun::foundFile(const std::string& path, const TSearchRec& record)
{
    if (parallel != nullptr) {
        if (!parallel->handOn(path, record))
            walker.SetCancelSearch(true);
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
