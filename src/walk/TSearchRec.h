#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One found file as Linux describes it. The walk fills in the path and the open directory that
// holds the file; the file's status is read on the first call of Attr, Size or Time, so a walk
// whose handlers never ask costs no stat per file.
class TSearchRec {
public:
    static constexpr std::uint8_t ReadOnly = 0x01; // not writable by its owner
    static constexpr std::uint8_t Archive = 0x20;  // a regular file

    // The entry Name in the directory DirName (which ends in "/"), open as directory. Reuses
    // the path's storage.
    void assign(std::string_view DirName, std::string_view Name, int directory);

    const std::string& Path() const { return fullPath; }
    std::string_view Name() const { return std::string_view(fullPath).substr(nameStart); }

    // The file relative to its directory, valid while the walk reports it: opened with
    // openat(directoryDescriptor(), nameInDirectory(), ... | O_NOFOLLOW) it is reached however
    // long its path, and a link swapped in for it is not followed. -1 and the whole path when
    // the record was filled without a directory.
    int directoryDescriptor() const { return directory; }
    const char* nameInDirectory() const { return fullPath.c_str() + nameStart; }

    // When the file has gone or cannot be examined: Archive, size 0 and the epoch.
    std::uint8_t Attr() const;
    std::int64_t Size() const;
    std::chrono::system_clock::time_point Time() const;

private:
    void readStatus() const;

    std::string fullPath;
    std::size_t nameStart = 0;
    int directory = -1;
    // Filled by readStatus, which is logically const: the entry stays the same entry.
    mutable bool statusRead = false;
    mutable std::uint8_t attributes = Archive;
    mutable std::int64_t fileSize = 0;
    mutable std::chrono::system_clock::time_point fileTime;
};
