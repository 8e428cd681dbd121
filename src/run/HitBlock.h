#pragma once

#include "scan/HitFinder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Consecutive lines of one file's hits and context, their bytes in one block: a part of what
// the hit run hands on, so that a file with a hit on every line is passed in parts.
class HitBlock {
public:
    struct Line {
        std::uint64_t number;
        std::size_t offset; // in the block's bytes
        std::size_t length;
        std::size_t firstMark;
        std::size_t markCount;
        bool isContext;
        bool startsGroup;
    };

    void add(const HitLine& line);
    void clear();

    bool empty() const { return lines.empty(); }
    // The bytes held, the lines' records counted in.
    std::size_t footprint() const { return bytes.size() + lines.size() * sizeof(Line); }

    const std::vector<Line>& allLines() const { return lines; }
    std::string_view text(const Line& line) const { return std::string_view(bytes).substr(line.offset, line.length); }
    // (offset, length) in the line's text.
    std::pair<std::size_t, std::size_t> mark(const Line& line, std::size_t index) const
    {
        return marks[line.firstMark + index];
    }

private:
    std::string bytes;
    std::vector<Line> lines;
    std::vector<std::pair<std::size_t, std::size_t>> marks;
};
