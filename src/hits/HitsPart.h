#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Rows of one file's hits as the Hits window keeps them, made off the window's thread: a long
// line keeps only KeptBytes around its first occurrence.
struct HitsPart {
    static constexpr std::size_t KeptBytes = 4096;
    static constexpr std::size_t KeptBefore = 256; // of them, before the first occurrence

    struct Row {
        std::uint64_t number;
        std::uint32_t offset; // of the kept text in bytes
        std::uint32_t length;
        std::uint32_t firstMark; // in marks
        std::uint32_t keptFrom;  // the line's bytes before the kept text
        std::uint16_t markCount;
        bool isContext;
        bool clippedEnd;
        bool startsGroup; // after lines not shown, with context asked for: set apart as grep's "--" does
        bool isSeparator; // the "--" row the window puts before such a line
    };

    std::size_t file = 0; // in the list the hits were asked for
    std::string bytes;
    std::vector<Row> rows;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> marks; // in the kept text
    bool fileDone = false;
    bool unreadable = false;
};
