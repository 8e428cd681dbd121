#pragma once

#include <stdexcept>

// A command line the program cannot run: told in one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
