#pragma once

#include "run/DescriptorPlan.h"
#include "run/ParallelRun.h"
#include "run/ProgressThrottle.h"
#include "run/SearchRequest.h"
#include "run/SearchSink.h"
#include "run/ThreadCount.h"
#include "scan/FileScanner.h"
#include "scan/SearchBuffers.h"
#include "walk/TFileIterator.h"
#include "walk/WalkFilter.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

// One search: a walk per mask of the mask text from the start directory, every reported file
// counted and scanned, found files and problems handed to the sink. Both front ends drive it.
class SearchRun {
public:
    static constexpr std::chrono::milliseconds ProgressInterval{10};

    // The buffers are the ones obtained when the front end started; with one missing nothing
    // is found.
    explicit SearchRun(SearchBuffers& buffers);
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Throws std::system_error, before anything is reported, when the start directory cannot
    // be read. Returns the counters as they stand when the walks end or the sink stops them.
    SearchCounts run(const SearchRequest& request, SearchSink& sink);

    // The start directory of the last run, absolute and without a trailing "/" except "/".
    const std::string& startDirectory() const { return start; }
    bool wasCancelled() const { return stop.stop_requested(); }
    // On the calling thread, also from the sink during a run on threads.
    SearchCounts countsSoFar() const;
    // What the search options left out in the last run, by reason.
    Exclusions excluded() const;

    // What the walker's OnProcessDir and OnFoundFile do in a run on the calling thread; the
    // file is scanned relative to the directory the record holds open.
    void processDir();
    void foundFile(const std::string& path, const TSearchRec& record);

    // Makes the hook of each scanner of a run (FileScanner::whileFound), called on the calling
    // thread before the run starts; empty for none.
    std::function<FoundFileHook*()> foundHooks;

    // Whether a folder that could not be opened for another reason than a want of descriptors
    // (no permission, say) is a problem for the sink: the window passes over it quietly;
    // the command line tells it, as grep does. Set before run().
    bool tellsUnreadableFolders = false;
    // Whether a folder that could not be opened with error is a problem for the sink.
    bool tells(int error) const;

    // For tests: false hands the walk's descriptors to the threads that scan, as where the
    // kernel cannot open a path without links.
    bool reopensDirectories = true;

    // For tests: called with a file's path just before it is scanned whole, on the thread that
    // scans it, so that a test can change the file between the walk's report and the scan.
    std::function<void(const std::string& path)> beforeScan;
    // For tests: in a run on threads, called on a thread that scans when it waits for the sink
    // to return from a problem.
    std::function<void()> whilePaused;

private:
    bool keepGoing();
    void reportSkippedIgnoreFiles();
    void processMessages();
    void makeFilters(const SearchOptions& options);
    void walkEveryMask(const SearchRequest& request);
    void runOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
        ParallelRun& threads);
    void walkOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
        ParallelRun& threads);

    TFileIterator walker;
    const SearchBuffers& buffers;
    FileScanner scanner;
    ProgressThrottle throttle{ProgressInterval};
    SearchSink* sink = nullptr;
    SearchCounts counts;
    std::string start;
    std::stop_source stop;           // the run's one stop, on one thread or many
    ParallelRun* parallel = nullptr; // set while a run on threads is under way
    // The last run's, made from its options; null when they leave nothing out.
    std::unique_ptr<WalkFilter> filter;
    std::unique_ptr<FileLimits> limits;
};
