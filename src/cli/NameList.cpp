#include "cli/NameList.h"

#include "engine/ResultOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The length of the byte-for-byte common start of two names, eight bytes at a time.
std::size_t commonStartLength(std::string_view left, std::string_view right)
{
    const std::size_t length = std::min(left.size(), right.size());
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
        std::uint64_t leftWord;
        std::uint64_t rightWord;
        std::memcpy(&leftWord, left.data() + i, sizeof leftWord);
        std::memcpy(&rightWord, right.data() + i, sizeof rightWord);
        if (leftWord != rightWord)
            break;
    }
    while (i < length && left[i] == right[i])
        ++i;
    return i;
}

// The result list's order. Names under one directory share a long start, and identical bytes
// are equal under the list's order too, so only what follows the common start is compared.
bool precedes(std::string_view left, std::string_view right)
{
    const std::size_t common = commonStartLength(left, right);
    return resultPrecedes(left.substr(common), right.substr(common));
}

} // namespace

void NameList::add(std::string_view name)
{
    char* copy = nullptr;
    if (name.size() > BlockSize) {
        longNames.push_back(std::make_unique_for_overwrite<char[]>(name.size()));
        copy = longNames.back().get();
    } else {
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
    std::sort(names.begin(), names.end(), precedes);
    return names;
}
