#pragma once

#include <functional>
#include <string>

// Told of each file a scanner finds, on the scanner's thread, while the file is still open: its
// hits can so be found without opening and reading it a second time. Each scanner has a hook
// of its own, so a hook needs no lock for what it keeps.
class FoundFileHook {
public:
    virtual ~FoundFileHook() = default;

    // fileHandle is the open file, its offset anywhere; keepGoing is the scanner's (empty, or
    // false once the run stops).
    virtual void found(const std::string& fileName, int fileHandle, const std::function<bool()>& keepGoing) = 0;
    // A descriptor opened before the run that the hook writes to, or -1: a scanning thread
    // with a descriptor table of its own keeps it.
    virtual int keptDescriptor() const { return -1; }
};
