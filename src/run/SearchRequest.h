#pragma once

#include "match/SearchType.h"
#include "match/TextFinder.h"
#include "settings/SearchOptions.h"
#include "walk/Exclusions.h"

#include <cstdint>
#include <string>
#include <vector>

// What one search run looks for and where, as the window's controls or the command line give it.
struct SearchRequest {
    std::string text; // as typed; cut to the text limit by the run
    SearchType type = SearchType::AnyOccurrence;
    LetterCase letterCase = LetterCase::Folded;
    std::string startDirectory;     // as given; the run makes it absolute and normal once
    std::vector<std::string> masks; // one walk each, in this order
    bool searchSubdirs = true;
    // Threads that scan files; 1 runs everything on the calling thread, in the walk's order.
    unsigned threads = 1;
    SearchOptions options; // what the search leaves out; a largest file that is no size is no limit
    // Lines of context before and after each hit, for HitRun.
    unsigned contextBefore = 0;
    unsigned contextAfter = 0;
};

// The three counters of a run: directories processed, files reported by the walk, files found.
struct SearchCounts {
    std::uint64_t dirs = 0;
    std::uint64_t files = 0;
    std::uint64_t found = 0;

    bool operator==(const SearchCounts&) const = default;
};
