#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

// The found names, packed into large blocks so that a run over a whole disk stays small: no
// allocation per name, and a block never moves, so the views into it stay valid. The views sit
// in a deque, which grows without copying what it holds.
class NameList {
public:
    void add(std::string_view name);
    // The names in the result list's order; duplicates stay.
    const std::deque<std::string_view>& sorted();
    std::size_t size() const { return names.size(); }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;

    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::unique_ptr<char[]>> longNames; // each longer than a block
    std::size_t blockUsed = 0;
    std::deque<std::string_view> names;
};
