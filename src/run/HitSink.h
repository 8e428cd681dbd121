#pragma once

#include "run/HitBlock.h"
#include "scan/HitFinder.h"

#include <cstddef>
#include <cstdint>

// Where a hit run reports. Calls come on the thread that called HitRun::run, the files in the
// order of the list, each file's parts in the file's order and then its end.
class HitSink {
public:
    virtual ~HitSink() = default;

    // The next part of file `file`'s lines.
    virtual void hits(std::size_t file, const HitBlock& block) = 0;
    // The file is done: hits is the number of its hit lines (context not counted); result says
    // whether it could be read (a file cut short by a stop is not reported at all).
    virtual void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) = 0;
    // Asked between parts; false stops the run.
    virtual bool keepGoing() = 0;
};
