#pragma once

#include <chrono>

// A descriptor the process could not get (EMFILE, ENFILE) is most often given back a moment
// later: the other threads of a run close the files and directories they are done with. An
// opener on such a thread waits and tries again rather than skip what it opens; after about a
// second without one it gives up, and the caller reports what it could not open.
class DescriptorWait {
public:
    static bool isShortage(int error);

    // After an open failed with error: true, once a pause is over, when another try is due.
    bool again(int error);

private:
    static constexpr std::chrono::milliseconds LongestPause{64};
    static constexpr std::chrono::milliseconds GivesUpAfter{1000};

    std::chrono::milliseconds pause{1};
    std::chrono::milliseconds waited{0};
};
