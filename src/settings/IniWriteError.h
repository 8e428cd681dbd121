#pragma once

#include <string>
#include <system_error>

// A settings file that could not be replaced; the old file, if any, is left as it was. Carries
// the system's error, so what() names the file and says why ("Unable to write to PATH:
// Permission denied") for a log or a terminal, while a window shows the program's own text.
class IniWriteError : public std::system_error {
public:
    // errorNumber is the errno of the failed call; 0 (a failure the system gave no reason for)
    // counts as an input/output error.
    IniWriteError(const std::string& path, int errorNumber);

    // "Unable to write to PATH", the text the windows show.
    const std::string& userMessage() const { return shown; }

private:
    std::string shown;
};
