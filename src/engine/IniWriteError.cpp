/*
 * Composes the error text before the base class is constructed, adding the system's description
 * only for a nonzero errorNumber.
 */
#include "engine/IniWriteError.h"

#include <system_error>

namespace {

std::string messageFor(const std::string& path, int errorNumber)
{
    std::string message = "Unable to write to " + path;
    if (errorNumber != 0)
        message += ": " + std::generic_category().message(errorNumber);
    return message;
}

} // namespace

IniWriteError::IniWriteError(const std::string& path, int errorNumber)
    : std::runtime_error(messageFor(path, errorNumber))
{
}
