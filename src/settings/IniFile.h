#pragma once

#include "settings/IniContents.h"

#include <cstdint>
#include <string>
#include <string_view>

class IniBatch;

// The settings file, an INI text file of [sections] and key=value lines. Only the file name is
// kept: every read and every write goes to the file itself, so no user of the file holds a copy
// longer than it chooses to. Reads never fail (an unreadable file or a bad value gives the
// default); a write replaces the file atomically, keeps every byte it need not change, and
// throws IniWriteError. A value that begins or ends with a blank, or that is itself between
// double quotes, is written between double quotes; a read takes the blanks before a value and
// then one surrounding pair of double quotes off, so every value comes back as it was written.
// A write through a symbolic link replaces the link's target, also one that does not exist yet.
class IniFile {
public:
    explicit IniFile(std::string fileName);

    const std::string& fileName() const;

    // The whole file in one read, for every key a window or dialog reads at one moment.
    IniContents read() const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    // The writes of the batch in their order, as the single writes would make them one by one,
    // with one replacement of the file.
    void write(const IniBatch& batch);

private:
    std::string fileName_;
};
