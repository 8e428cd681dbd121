#include "run/SearchRun.h"

#include "base/DescriptorWait.h"
#include "base/FileSize.h"
#include "base/PathUtils.h"
#include "run/DescriptorLimit.h"
#include "run/DirectoryReopener.h"
#include "run/ThreadCount.h"
#include "walk/ParallelWalk.h"

#include <memory>
#include <optional>

namespace {

// One thread of a walk on threads: hands each file on to be scanned, in a batch of its own.
class HandingOn : public ParallelWalk::Visitor {
public:
    HandingOn(ParallelRun& threads, const SearchRun& run)
        : threads(threads)
        , run(run) {}

    void threadStarts() override { hand.emplace(threads.walkShared()); }
    void threadEnds() override { hand.reset(); }
    void processDir(const DirStr&) override { hand->processDir(); }
    void foundFile(const std::string& path, const TSearchRec& record) override { hand->handOn(path, record); }
    void dirNotOpened(const DirStr& dir, int error) override
    {
        if (run.tells(error))
            threads.dirNotOpened(dir);
    }

private:
    ParallelRun& threads;
    const SearchRun& run;
    std::optional<WalkHandOff> hand;
};

} // namespace

std::string SearchProblem::text() const
{
    switch (kind) {
    case ScanProblem::Open:
        return "Unable to open file : " + path;
    case ScanProblem::Close:
        return "Unable to close file : " + path;
    case ScanProblem::OpenDirectory:
        break;
    case ScanProblem::IgnoreFileTooLarge:
        return "Ignore file of 100 MB or more, not followed : " + path;
    case ScanProblem::GitFileTooLarge:
        return "Too large to be a .git file, its repository's exclude file not followed : " + path;
    }
    return "Unable to open directory : " + path;
}

SearchRun::SearchRun(SearchBuffers& buffers)
    : buffers(buffers)
    , scanner(buffers, buffers.FileBufferSize - 1)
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
    walker.dirNotOpened = [this](const std::string& dir, int error) {
        if (tells(error))
            sink->problem(SearchProblem{ScanProblem::OpenDirectory, dir});
    };
}

SearchCounts SearchRun::run(const SearchRequest& request, SearchSink& runSink)
{
    sink = &runSink;
    counts = {};
    stop = std::stop_source();
    start = normalDirectory(request.startDirectory);
    scanner.setSearch(request.text, request.type, request.letterCase);
    walker.SetIterateSubDirs(request.searchSubdirs);
    throttle.restart();
    makeFilters(request.options);
    // Without its buffers the front end finds nothing, and neither do the threads.
    std::unique_ptr<ParallelRun> threads;
    // With nothing to read the walk alone is the work, and one thread walks faster than it
    // can hand the names on.
    const bool mayUseThreads = request.threads > 1 && buffers.isComplete() && !scanner.listsEveryFile();
    const DescriptorPlan plan = planDescriptors(mayUseThreads ? request.threads : 1, descriptorsLeft());
    walker.setDescriptorBudget(plan.chainBudget);
    const ThreadPlan split = planThreads(plan.threads);
    if (plan.threads > 1) {
        threads = std::make_unique<ParallelRun>(request, split.scanning, split.walkersScanning, plan.queuedBatches,
            stop);
        threads->beforeScan = beforeScan;
        threads->whilePaused = whilePaused;
        threads->setFileLimits(limits.get());
        if (reopensDirectories && DirectoryReopener::isAvailable())
            threads->reopenDirectoriesFrom(start);
        if (foundHooks)
            threads->setFoundHooks(foundHooks);
    }
    scanner.whileFound = nullptr;
    if (threads && threads->hasWorkers()) {
        runOnThreads(request, plan, split, *threads);
    } else {
        if (foundHooks)
            scanner.whileFound = foundHooks();
        walkEveryMask(request);
    }
    reportSkippedIgnoreFiles();
    sink->progress(counts);
    return counts;
}

void SearchRun::walkEveryMask(const SearchRequest& request)
{
    for (const std::string& mask : request.masks) {
        if (stop.stop_requested())
            break;
        walker.Run(mask, start);
    }
}

void SearchRun::walkOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
    ParallelRun& threads)
{
    std::vector<std::unique_ptr<HandingOn>> visitors;
    std::vector<ParallelWalk::Visitor*> pointers;
    for (unsigned i = 0; i < split.walking; ++i) {
        visitors.push_back(std::make_unique<HandingOn>(threads, *this));
        pointers.push_back(visitors.back().get());
    }
    ParallelWalk walk;
    walk.setDescriptorBudget(plan.walkBudget);
    walk.setFilter(filter.get());
    for (const std::string& mask : request.masks) {
        if (stop.stop_requested())
            break;
        walk.Run(mask, start, request.searchSubdirs, pointers, stop.get_token());
    }
}

void SearchRun::runOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
    ParallelRun& threads)
{
    parallel = &threads;
    try {
        counts = threads.run([this, &request, &plan, &split, &threads] { walkOnThreads(request, plan, split, threads); },
            *sink, throttle);
    } catch (...) {
        parallel = nullptr;
        throw;
    }
    parallel = nullptr;
}

void SearchRun::makeFilters(const SearchOptions& options)
{
    filter = std::make_unique<WalkFilter>(options.ExcludeFolders, options.ExcludeFiles, options.FollowGitignore,
        options.SearchHidden);
    if (filter->isEmpty())
        filter.reset();
    limits = std::make_unique<FileLimits>(parseFileSize(options.LargestFile).value_or(0), options.SkipBinary);
    if (!limits->isActive())
        limits.reset();
    walker.filter = filter.get();
    scanner.limits = limits.get();
}

bool SearchRun::tells(int error) const
{
    return tellsUnreadableFolders || DescriptorWait::isShortage(error);
}

Exclusions SearchRun::excluded() const
{
    Exclusions counted = filter ? filter->counts() : Exclusions();
    if (limits) {
        counted.tooBig = limits->tooBigCount();
        counted.binary = limits->binaryCount();
    }
    return counted;
}

SearchCounts SearchRun::countsSoFar() const
{
    return parallel != nullptr ? parallel->countsSoFar() : counts;
}

// Also asked here, so that a tree of directories without a matching file lets events run. A
// cancel here lets the walker report one more file, which is then neither counted nor scanned.
void SearchRun::processDir()
{
    reportSkippedIgnoreFiles();
    ++counts.dirs;
    keepGoing();
}

void SearchRun::foundFile(const std::string& path, const TSearchRec& record)
{
    if (stop.stop_requested())
        return;
    ++counts.files;
    if (beforeScan)
        beforeScan(path);
    const bool found = scanner.containsText(path, record.directoryDescriptor(), record.nameInDirectory());
    // Counted while it is scanned; one too big or binary was not searched after all.
    if (scanner.leftOutLastFile())
        --counts.files;
    if (!found)
        return;
    ++counts.found;
    sink->foundFile(path);
}

void SearchRun::processMessages()
{
    keepGoing();
}

// On threads the walk's threads find them: they are told once the walk is over.
void SearchRun::reportSkippedIgnoreFiles()
{
    if (!filter)
        return;
    for (const IgnoreFiles::Skipped& skipped : filter->takeSkipped()) {
        const bool gitFile = skipped.trouble == IgnoreFiles::Trouble::GitFileTooLarge;
        sink->problem(SearchProblem{gitFile ? ScanProblem::GitFileTooLarge : ScanProblem::IgnoreFileTooLarge, skipped.path});
    }
}

bool SearchRun::keepGoing()
{
    // Counted from the end of the report, so that a slow report (a long list to merge, a
    // window to paint) does not take over the run.
    if (throttle.due()) {
        sink->progress(counts);
        throttle.restart();
    }
    // The walker on this thread hears the stop through its CancelSearch.
    if (!stop.stop_requested() && !sink->keepGoing()) {
        stop.request_stop();
        walker.SetCancelSearch(true);
    }
    return !stop.stop_requested();
}
