#include "engine/IniWriteError.h"

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path)
    , path_(path)
{
}

const std::string& IniWriteError::path() const
{
    return path_;
}
