#pragma once

#include "settings/SettingsSchema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One key's new value in a batch of writes.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The writes of one moment (a window's exit, a dialog's OK), collected in order and then given
// to IniFile::write, which makes them one replacement of the file: a reader sees all of them or
// none, and a kill half-way leaves the old file and no temporary one. Each write means what the
// IniFile write of the same name means.
class IniBatch {
public:
    IniBatch& writeString(std::string_view section, std::string_view key, std::string_view value);
    IniBatch& writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    IniBatch& writeBool(std::string_view section, std::string_view key, bool value);
    IniBatch& writeString(const SettingKey& key, std::string_view value);
    IniBatch& writeInteger(const SettingKey& key, std::int32_t value);
    IniBatch& writeBool(const SettingKey& key, bool value);

    const std::vector<IniEntry>& entries() const { return written; }

private:
    std::vector<IniEntry> written;
};
