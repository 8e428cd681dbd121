#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// What one run of the program left: how it ended and what it wrote to its two outputs.
struct ProgramOutcome {
    bool exited = false; // ended by exit, not by a signal
    int status = -1;
    std::string output;
    std::string messages;
};

inline std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
