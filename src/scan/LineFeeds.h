#pragma once

#include <cstddef>

// The line feeds in [begin, end): what numbering the lines of a file costs, so it is counted
// sixteen bytes at a time where the processor can.
std::size_t countLineFeeds(const char* begin, const char* end);
