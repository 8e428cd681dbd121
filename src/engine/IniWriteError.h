#pragma once

#include <stdexcept>
#include <string>

// A settings file that could not be replaced; the old file, if any, is left as it was. The
// message names the file and, where the system gave one, the reason.
class IniWriteError : public std::runtime_error {
public:
    // errorNumber is the errno of the failed call, or 0 when there was none.
    IniWriteError(const std::string& path, int errorNumber);
};
