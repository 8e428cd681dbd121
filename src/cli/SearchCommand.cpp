#include "cli/SearchCommand.h"

#include "cli/HitOutput.h"
#include "cli/SpooledHitOutput.h"
#include "run/HitRun.h"
#include "run/HitSpool.h"
#include "run/SearchRun.h"
#include "scan/SearchBuffers.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

std::string spoolDirectory()
{
    const char* const directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

} // namespace

SearchCommand::SearchCommand(const CommandLine& commandLine, std::FILE* output, std::FILE* messages)
    : command(commandLine)
    , output(output)
    , messages(messages)
{
}

bool SearchCommand::run()
{
    // The window's buffer is the size its design gives; the command line reads a big file on
    // one thread in the chunks its threads read.
    SearchBuffers buffers = SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, LargeFileBufferSize);
    if (!buffers.isComplete())
        throw std::runtime_error(buffers.failureMessages().front());
    SearchRun search(buffers);
    search.tellsUnreadableFolders = true;
    // Made before the run, so that the run counts its descriptor among those open.
    std::unique_ptr<HitSpool> spool;
    if (command.showHits) {
        spool = std::make_unique<HitSpool>(command.search, hitFormat(), spoolDirectory());
        if (spool->isOpen())
            search.foundHooks = [&spool] { return spool->newHook(); };
    }
    const SearchCounts counts = search.run(command.search, *this);
    std::uint64_t hits = 0;
    if (command.showHits)
        hits = writeHits(*spool);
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
    complete = complete && !problem.leavesFilesUnsearched();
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

HitFormat SearchCommand::hitFormat() const
{
    return HitFormat(command.nameTerminator == '\0', command.contextGiven);
}

// The list's order is known once the run has ended: the hits the run's scanners spooled are
// copied then, and those of the files they could not spool are found again on the run's
// threads. Without a spool every file's hits are found again.
std::uint64_t SearchCommand::writeHits(HitSpool& spool)
{
    const auto& names = found.sorted();
    const auto pathAt = [&names](std::size_t file) { return names[file]; };
    HitOutput hitOutput(output, messages, hitFormat(), pathAt);
    std::uint64_t hits = 0;
    if (spool.isOpen()) {
        spool.finish();
        hits = SpooledHitOutput(spool, output, hitOutput, command.contextGiven).run(command.search, names);
    } else {
        hits = HitRun().run(command.search, names.size(), pathAt, hitOutput);
    }
    complete = complete && !hitOutput.missedAFile();
    return hits;
}

void SearchCommand::writeTotals(const SearchCounts& counts, std::uint64_t hits, const Exclusions& excluded)
{
    std::fflush(output);
    std::fprintf(messages, "Total Dirs: %llu\nTotal Files: %llu\nTotal Found: %llu\n",
        static_cast<unsigned long long>(counts.dirs), static_cast<unsigned long long>(counts.files),
        static_cast<unsigned long long>(counts.found));
    if (command.showHits)
        std::fprintf(messages, "Total Hits: %llu\n", static_cast<unsigned long long>(hits));
    if (command.search.options == SearchOptions())
        return;
    std::fprintf(messages, "Excluded: %llu folders, %llu files, %llu too big, %llu binary, %llu ignored",
        static_cast<unsigned long long>(excluded.folders), static_cast<unsigned long long>(excluded.files),
        static_cast<unsigned long long>(excluded.tooBig), static_cast<unsigned long long>(excluded.binary),
        static_cast<unsigned long long>(excluded.ignored));
    // Added only when it counts, so that the line stays as it was for a tree without hidden names.
    if (excluded.hidden > 0)
        std::fprintf(messages, ", %llu hidden", static_cast<unsigned long long>(excluded.hidden));
    std::fputc('\n', messages);
}
