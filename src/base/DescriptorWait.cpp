/*
 * Paces the retries after a failed open: the pauses double up to a ceiling, and their sum decides
 * when to stop.
 */
#include "base/DescriptorWait.h"

#include <algorithm>
#include <cerrno>
#include <thread>

bool DescriptorWait::isShortage(int error)
{
    return error == EMFILE || error == ENFILE;
}

bool DescriptorWait::again(int error)
{
    // Pauses of 1, 2, 4 up to 64 ms, then 64 each, reach 1023 ms before this refuses.
    if (!isShortage(error) || waited >= GivesUpAfter)
        return false;
    std::this_thread::sleep_for(pause);
    waited += pause;
    pause = std::min(pause * 2, LongestPause);
    return true;
}
