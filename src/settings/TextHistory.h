#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IniBatch;
class IniContents;

// "Text" and the index padded to at least two digits: "Text00" ... "Text09", "Text10", "Text100".
std::string historyKey(int index);

// The texts of section "History", newest first: keys 0 to historySize, both included; the first
// empty value ends the list.
std::vector<std::string> loadHistory(const IniContents& stored, int historySize);

// Adds the writes of keys 0 to historySize, both included, empty where the list is shorter.
// Keys above are left as they are: loading never reaches them.
void saveHistory(IniBatch& batch, const std::vector<std::string>& history, int historySize);

// The stored HistoryListSize held to the range the options dialog offers, 2 to 99.
int historySizeFrom(std::int32_t storedValue);
