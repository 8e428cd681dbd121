#pragma once

#include <cstdint>

// A list index read from the settings file: one outside the list selects the first entry.
inline int restoreListIndex(std::int32_t storedIndex, int entryCount)
{
    if (storedIndex < 0 || storedIndex >= entryCount)
        return 0;
    return static_cast<int>(storedIndex);
}
