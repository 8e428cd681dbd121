#pragma once

#include "engine/FileScanner.h"
#include "engine/SearchBuffers.h"
#include "run/DescriptorPlan.h"
#include "run/ParallelRun.h"
#include "run/ProgressThrottle.h"
#include "run/SearchRequest.h"
#include "run/SearchSink.h"
#include "run/ThreadCount.h"
#include "walk/TFileIterator.h"

#include <chrono>
#include <string>

// One search: a walk per mask of the mask text from the start directory, every reported file
// counted and scanned, found files and problems handed to the sink. Both front ends drive it.
class SearchRun {
public:
    static constexpr std::chrono::milliseconds ProgressInterval{10};

    // The buffers are the ones obtained when the front end started; with one missing nothing
    // is found. The walker's three hooks are set to the forwards below; an owner with handlers
    // of its own sets them again and calls the forwards from them.
    SearchRun(TFileIterator& walker, SearchBuffers& buffers);
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Throws std::system_error, before anything is reported, when the start directory cannot
    // be read. Returns the counters as they stand when the walks end or the sink stops them.
    SearchCounts run(const SearchRequest& request, SearchSink& sink);

    // The start directory of the last run, absolute and without a trailing "/" except "/".
    const std::string& startDirectory() const { return start; }
    bool wasCancelled() const { return cancelled; }
    // On the calling thread, also from the sink during a run on threads.
    SearchCounts countsSoFar() const;

    // What the walker's OnProcessDir, OnFoundFile and processMessages do. The file is
    // scanned relative to the directory the record holds open. During a run on threads they
    // are called on the walk's thread: the file is handed on to be scanned.
    void processDir();
    void foundFile(const std::string& path, const TSearchRec& record);
    void processMessages();

private:
    bool keepGoing();
    void walkEveryMask(const SearchRequest& request);
    void runOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
        ParallelRun& threads);
    void walkOnThreads(const SearchRequest& request, const DescriptorPlan& plan, const ThreadPlan& split,
        ParallelRun& threads);

    TFileIterator& walker;
    const SearchBuffers& buffers;
    FileScanner scanner;
    ProgressThrottle throttle{ProgressInterval};
    SearchSink* sink = nullptr;
    SearchCounts counts;
    std::string start;
    bool cancelled = false;
    ParallelRun* parallel = nullptr; // set while a run on threads is under way
};
