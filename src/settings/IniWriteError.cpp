/*
 * Turns a path and an errno into a std::system_error; 0 becomes EIO because a zero code would mean
 * success.
 */
#include "settings/IniWriteError.h"

#include <cerrno>

IniWriteError::IniWriteError(const std::string& path, int errorNumber)
    : std::system_error(
        errorNumber != 0 ? errorNumber : EIO, std::generic_category(), "Unable to write to " + path)
    , shown("Unable to write to " + path)
{
}
