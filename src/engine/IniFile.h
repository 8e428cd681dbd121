#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The settings file, an INI text file of [sections] and key=value lines. Only the file name is
// kept: every read and every write goes to the file itself, so no user of the file ever holds a
// stale copy. Reads never fail (an unreadable file or a bad value gives the default); a write
// replaces the file atomically, keeps every byte it need not change, and throws IniWriteError.
class IniFile {
public:
    explicit IniFile(std::string fileName);

    const std::string& fileName() const;

    // Cut to 255 characters, the limit of every text field that holds a value.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Never cut: a path keeps all its characters.
    std::string readPath(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    // Writes the keys in order, as writeString would one by one, with a single replacement of the
    // file, so that a long list (the text history) costs one file write instead of one per key.
    void writeStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keyValues);

private:
    std::string fileName_;
};
