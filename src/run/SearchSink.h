#pragma once

#include "run/SearchRequest.h"
#include "scan/FileScanner.h"

#include <string>

// A file the run could not read to its end; the run goes on with the next file.
struct SearchProblem {
    ScanProblem kind;
    std::string path;

    // "Unable to open file : /the/path", as both front ends show it.
    std::string text() const;
    // False for an ignore file left unread: every file was still searched, as git only warns.
    bool leavesFilesUnsearched() const
    {
        return kind != ScanProblem::IgnoreFileTooLarge && kind != ScanProblem::GitFileTooLarge;
    }
};

// Where a search run reports. Every call comes on the thread that called SearchRun::run, so a
// window may pump its events from progress() and a later parallel run keeps the same calls.
class SearchSink {
public:
    virtual ~SearchSink() = default;

    // A file that holds the text, in the order the walk reached it.
    virtual void foundFile(const std::string& path) = 0;
    virtual void problem(const SearchProblem& problem) = 0;
    // At most every SearchRun::ProgressInterval of work, and once when the run ends.
    virtual void progress(const SearchCounts& counts) = 0;
    // Asked between files and between chunks of a file; false cancels the run. The one way to
    // stop a run: cheap, so answer from a flag and do the pumping in progress().
    virtual bool keepGoing() = 0;
};
