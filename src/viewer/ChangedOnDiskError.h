#pragma once

#include <stdexcept>

// The file to be saved is no longer the one that was read: another program changed, replaced or
// removed it since. Nothing was written.
class ChangedOnDiskError : public std::runtime_error {
public:
    ChangedOnDiskError()
        : std::runtime_error("The file has been changed on disk since it was opened.")
    {
    }
};
