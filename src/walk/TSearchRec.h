#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One found file as Linux describes it. The walk fills in only the path; the file's status is
// read on the first call of Attr, Size or Time, so a walk whose handlers never ask costs no stat
// per file.
class TSearchRec {
public:
    static constexpr std::uint8_t ReadOnly = 0x01; // not writable by its owner
    static constexpr std::uint8_t Archive = 0x20;  // a regular file

    // The entry Name in the directory DirName (which ends in "/"). Reuses the path's storage.
    void assign(std::string_view DirName, std::string_view Name);

    const std::string& Path() const { return FullPath; }
    std::string_view Name() const { return std::string_view(FullPath).substr(NameStart); }

    // When the file has gone or cannot be examined: Archive, size 0 and the epoch.
    std::uint8_t Attr() const;
    std::int64_t Size() const;
    std::chrono::system_clock::time_point Time() const;

private:
    void readStatus() const;

    std::string FullPath;
    std::size_t NameStart = 0;
    // Filled by readStatus, which is logically const: the entry stays the same entry.
    mutable bool StatusRead = false;
    mutable std::uint8_t FAttr = Archive;
    mutable std::int64_t FSize = 0;
    mutable std::chrono::system_clock::time_point FTime;
};
