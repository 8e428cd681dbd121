/*
 * Copies names into blocks filled front to back and sorts only the views of them.
 */
#include "cli/NameList.h"

#include "base/ResultOrder.h"

#include <algorithm>
#include <cstring>

void NameList::add(std::string_view name)
{
    char* copy = nullptr;
    // Such a name gets its own allocation, and the current block goes on filling.
    if (name.size() > BlockSize) {
        longNames.push_back(std::make_unique_for_overwrite<char[]>(name.size()));
        copy = longNames.back().get();
    } else {
        // A name is never split; the tail it does not fit stays unused.
        if (blocks.empty() || name.size() > BlockSize - blockUsed) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
            blockUsed = 0;
        }
        copy = blocks.back().get() + blockUsed;
        blockUsed += name.size();
    }
    std::memcpy(copy, name.data(), name.size());
    names.emplace_back(copy, name.size());
}

const std::deque<std::string_view>& NameList::sorted()
{
    std::sort(names.begin(), names.end(), resultPrecedes);
    return names;
}
