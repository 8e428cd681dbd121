#pragma once

#include <cstddef>
#include <vector>

// The common base of the walk's two containers. Entries before Bottom have been taken out;
// the vector grows as needed, so neither container has a capacity limit.
template <typename Item>
class TStack {
public:
    bool Empty() const { return Bottom >= Items.size(); }

    // Releases every entry still held.
    void Clear()
    {
        Items.clear();
        Bottom = 0;
    }

protected:
    std::vector<Item> Items;
    std::size_t Bottom = 0;
};
