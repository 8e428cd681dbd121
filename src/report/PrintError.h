#pragma once

#include <stdexcept>
#include <string>

// A print job that cannot be made or finished; the message is for the user.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
