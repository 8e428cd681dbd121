#include "base/AppInfo.h"
#include "cli/CommandHelp.h"
#include "cli/CommandLine.h"
#include "cli/SearchCommand.h"
#include "cli/UsageError.h"
#include "run/DescriptorLimit.h"

#include <cstdio>
#include <exception>
#include <new>

namespace {

constexpr int FoundStatus = 0;
constexpr int NothingFoundStatus = 1;
constexpr int TroubleStatus = 2;

int fail(const char* message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "rummage: %s\n", message);
    return TroubleStatus;
}

// A full pipe or disk shows only when the buffered output is written out.
int finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail("error writing the list");
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // One large buffer: names go out in blocks, never one write per name.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    raiseDescriptorLimit();
    try {
        const CommandLine commandLine = CommandLine::parse(argc, argv);
        switch (commandLine.action) {
        case CommandAction::ShowHelp:
            std::fputs(commandHelp().c_str(), stdout);
            return finish(FoundStatus);
        case CommandAction::ShowVersion:
            std::printf("rummage %s\n", AppInfo::VersionNumber);
            return finish(FoundStatus);
        case CommandAction::Search:
            break;
        }
        SearchCommand search(commandLine, stdout, stderr);
        const bool found = search.run();
        // As grep: a list that may be short is trouble, even with files found.
        return finish(!search.isComplete() ? TroubleStatus : found ? FoundStatus
                                                                   : NothingFoundStatus);
    } catch (const std::bad_alloc&) {
        // On any thread of the run: the run has stopped and ends here.
        return fail("out of memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
