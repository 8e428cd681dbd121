#pragma once

#include <string>
#include <system_error>

// A write over a file in place that failed, with what became of the file, in words for the user:
// nothing written, or its content from before kept to be put back.
class InPlaceWriteError : public std::system_error {
public:
    InPlaceWriteError(int errorNumber, std::string consequence)
        : std::system_error(errorNumber, std::generic_category())
        , consequence_(std::move(consequence))
    {
    }

    const std::string& consequence() const { return consequence_; }

private:
    std::string consequence_;
};
