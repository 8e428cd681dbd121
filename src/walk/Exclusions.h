#pragma once

#include <cstdint>

// What a search's options left out, by reason. A walk for each mask counts on its own, as the
// directory and file counters do.
struct Exclusions {
    std::uint64_t folders = 0; // by "Exclude folders"
    std::uint64_t files = 0;   // by "Exclude files"
    std::uint64_t tooBig = 0;
    std::uint64_t binary = 0;
    std::uint64_t ignored = 0; // folders and files, by .gitignore and .ignore files
    std::uint64_t hidden = 0;  // folders and files, by a name that begins with "."

    bool operator==(const Exclusions&) const = default;
    std::uint64_t total() const { return folders + files + tooBig + binary + ignored + hidden; }
};
