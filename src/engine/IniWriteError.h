#pragma once

#include <stdexcept>
#include <string>

// A settings file that could not be replaced; the old file, if any, is left as it was.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
    const std::string& path() const;

private:
    std::string path_;
};
