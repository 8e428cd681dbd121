#pragma once

#include "settings/SettingsSchema.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The settings file's text as it was when read, parsed once: a window that reads a dozen keys
// reads the file once. Section and key names are matched without regard to letter case; only
// the first section of a name counts, and in it only the first line of a key. A read takes the
// blanks before a value and then one surrounding pair of double quotes off; an integer that does
// not parse, or a key that is missing, reads as its default.
class IniContents {
public:
    // The contents of a file that is missing or empty: every key reads as its default.
    IniContents() = default;
    explicit IniContents(std::string_view text);

    std::int32_t read(const IntegerSetting& setting) const;
    bool read(const FlagSetting& setting) const;
    std::string read(const TextSetting& setting) const;
    std::string read(const PathSetting& setting) const;
    // A key whose default is known only where it is read.
    std::int32_t readInteger(const SettingKey& key, std::int32_t defaultValue) const;
    std::string readString(const SettingKey& key, std::string_view defaultValue) const;

    // Cut to 255 characters.
    std::string readString(std::string_view section, std::string_view key,
        std::string_view defaultValue) const;
    // Never cut.
    std::string readPath(std::string_view section, std::string_view key,
        std::string_view defaultValue) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
        std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

private:
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

    // Section and key names with their letters in lower case.
    std::map<std::string, std::map<std::string, std::string>> sections;
};
