#pragma once

#include <stdexcept>
#include <string>

// A file the editor could not read or write; the message names the file and the system's reason.
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
