#include "run/DescriptorLimit.h"

#include <dirent.h>
#include <sys/resource.h>

namespace {

// Where /proc is missing the count is a guess: what a program of this size holds at most.
constexpr std::size_t GuessedOpen = 64;

std::size_t descriptorsOpen()
{
    DIR* const listing = ::opendir("/proc/self/fd");
    if (listing == nullptr)
        return GuessedOpen;
    std::size_t open = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.')
            ++open;
    }
    ::closedir(listing);
    return open > 0 ? open - 1 : 0; // the listing's own
}

} // namespace

void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t descriptorsLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return static_cast<std::size_t>(-1);
    const std::size_t open = descriptorsOpen();
    return limit.rlim_cur > open ? static_cast<std::size_t>(limit.rlim_cur) - open : 0;
}
