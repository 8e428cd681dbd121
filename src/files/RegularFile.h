#pragma once

#include <optional>
#include <string>

// The whole text of a regular file, or nothing when it cannot be read as one. The open cannot
// block: a FIFO put in the file's place gives nothing instead of hanging the program.
std::optional<std::string> readRegularFile(const std::string& fileName);

// The same for a descriptor the caller opened and closes.
std::optional<std::string> readOpenRegularFile(int descriptor);
