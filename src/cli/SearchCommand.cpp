#include "cli/SearchCommand.h"

#include "cli/HitOutput.h"
#include "engine/SearchBuffers.h"
#include "run/HitRun.h"
#include "run/SearchRun.h"

#include <stdexcept>

SearchCommand::SearchCommand(const CommandLine& commandLine, std::FILE* output, std::FILE* messages)
    : command(commandLine)
    , output(output)
    , messages(messages)
{
}

bool SearchCommand::run()
{
    SearchBuffers buffers = SearchBuffers::allocate();
    if (!buffers.isComplete())
        throw std::runtime_error(buffers.failureMessages().front());
    SearchRun search(buffers);
    const SearchCounts counts = search.run(command.search, *this);
    std::uint64_t hits = 0;
    if (command.showHits)
        hits = writeHits();
    else
        writeList();
    if (command.showTotals)
        writeTotals(counts, hits, search.excluded());
    return counts.found > 0;
}

void SearchCommand::foundFile(const std::string& path)
{
    found.add(path);
}

void SearchCommand::problem(const SearchProblem& problem)
{
    const std::string line = problem.text() + '\n';
    std::fwrite(line.data(), 1, line.size(), messages);
}

void SearchCommand::writeList()
{
    for (std::string_view name : found.sorted()) {
        std::fwrite(name.data(), 1, name.size(), output);
        std::fputc(command.nameTerminator, output);
    }
}

// The list's order is known once the run has ended: the hits are found then, on the run's
// threads, and written as they come.
std::uint64_t SearchCommand::writeHits()
{
    const auto& names = found.sorted();
    const auto pathAt = [&names](std::size_t file) { return names[file]; };
    HitOutput hitOutput(output, messages, command.nameTerminator == '\0', command.contextGiven, pathAt);
    HitRun hitRun;
    return hitRun.run(command.search, names.size(), pathAt, hitOutput);
}

void SearchCommand::writeTotals(const SearchCounts& counts, std::uint64_t hits, const Exclusions& excluded)
{
    std::fflush(output);
    std::fprintf(messages, "Total Dirs: %llu\nTotal Files: %llu\nTotal Found: %llu\n",
        static_cast<unsigned long long>(counts.dirs), static_cast<unsigned long long>(counts.files),
        static_cast<unsigned long long>(counts.found));
    if (command.showHits)
        std::fprintf(messages, "Total Hits: %llu\n", static_cast<unsigned long long>(hits));
    if (command.search.options != SearchOptions())
        std::fprintf(messages, "Excluded: %llu folders, %llu files, %llu too big, %llu binary, %llu ignored\n",
            static_cast<unsigned long long>(excluded.folders), static_cast<unsigned long long>(excluded.files),
            static_cast<unsigned long long>(excluded.tooBig), static_cast<unsigned long long>(excluded.binary),
            static_cast<unsigned long long>(excluded.ignored));
}
