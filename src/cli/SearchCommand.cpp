#include "cli/SearchCommand.h"

#include "engine/SearchBuffers.h"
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
    writeList();
    if (command.showTotals)
        writeTotals(counts, search.excluded());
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

void SearchCommand::writeTotals(const SearchCounts& counts, const Exclusions& excluded)
{
    std::fflush(output);
    std::fprintf(messages, "Total Dirs: %llu\nTotal Files: %llu\nTotal Found: %llu\n",
        static_cast<unsigned long long>(counts.dirs), static_cast<unsigned long long>(counts.files),
        static_cast<unsigned long long>(counts.found));
    if (command.search.options != SearchOptions())
        std::fprintf(messages, "Excluded: %llu folders, %llu files, %llu too big, %llu binary, %llu ignored\n",
            static_cast<unsigned long long>(excluded.folders), static_cast<unsigned long long>(excluded.files),
            static_cast<unsigned long long>(excluded.tooBig), static_cast<unsigned long long>(excluded.binary),
            static_cast<unsigned long long>(excluded.ignored));
}
