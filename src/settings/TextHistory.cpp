/*
 * Stores a list of texts under numbered keys of one INI section. Loading walks the keys upward to
 * the first empty value, and saving covers the same span of keys with blanks after the last text,
 * so entries left from a longer list do not come back.
 */
#include "settings/TextHistory.h"

#include "settings/IniBatch.h"
#include "settings/IniContents.h"
#include "settings/SettingsSchema.h"

#include <algorithm>

namespace {

constexpr std::int32_t SmallestHistorySize = 2;
constexpr std::int32_t LargestHistorySize = 99;

} // namespace

std::string historyKey(int index)
{
    auto digits = std::to_string(index);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return "Text" + digits;
}

std::vector<std::string> loadHistory(const IniContents& stored, int historySize)
{
    std::vector<std::string> history;
    for (int index = 0; index <= historySize; ++index) {
        auto text = stored.readString(HistorySection::Name, historyKey(index), "");
        if (text.empty())
            break;
        history.push_back(std::move(text));
    }
    return history;
}

void saveHistory(IniBatch& batch, const std::vector<std::string>& history, int historySize)
{
    // An empty text inside the list is written like any other, and the next load ends there,
    // dropping the texts behind it.
    for (int index = 0; index <= historySize; ++index) {
        const auto position = static_cast<std::size_t>(index);
        batch.writeString(HistorySection::Name, historyKey(index),
            position < history.size() ? history[position] : std::string());
    }
}

int historySizeFrom(std::int32_t storedValue)
{
    // 0 becomes 2 and 500 becomes 99.
    return std::clamp(storedValue, SmallestHistorySize, LargestHistorySize);
}
