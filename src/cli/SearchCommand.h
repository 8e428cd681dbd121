#pragma once

#include "cli/CommandLine.h"
#include "cli/NameList.h"
#include "run/SearchSink.h"
#include "scan/HitFormat.h"

#include <cstdint>
#include <cstdio>

class HitSpool;

// The command line's search: the window's search run, the found names kept in the result
// list's order and written when the run ends, problems written as they come.
class SearchCommand final : private SearchSink {
public:
    SearchCommand(const CommandLine& commandLine, std::FILE* output, std::FILE* messages);

    // Runs the search and writes the list; true when a file was found. Throws std::system_error
    // when the walk cannot start and std::runtime_error when the buffers cannot be had.
    bool run();
    // After run(): false when a file or folder could not be searched (each was named on the
    // messages), so that the list may be short.
    bool isComplete() const { return complete; }

private:
    void foundFile(const std::string& path) override;
    void problem(const SearchProblem& problem) override;
    void progress(const SearchCounts&) override {}
    bool keepGoing() override { return true; }
    void writeList();
    HitFormat hitFormat() const;
    std::uint64_t writeHits(HitSpool& spool);
    void writeTotals(const SearchCounts& counts, std::uint64_t hits, const Exclusions& excluded);

    const CommandLine& command;
    std::FILE* output;
    std::FILE* messages;
    NameList found;
    bool complete = true;
};
