#pragma once

#include <cerrno>
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

// Reads that a signal's arrival does not cut short: a handler set without SA_RESTART makes
// read and pread fail with EINTR, which is no fault of the file.

inline ssize_t readAt(int fileHandle, char* buffer, std::size_t count, off_t offset)
{
    ssize_t bytesRead;
    do {
        bytesRead = ::pread(fileHandle, buffer, count, offset);
    } while (bytesRead < 0 && errno == EINTR);
    return bytesRead;
}

inline ssize_t readSome(int fileHandle, char* buffer, std::size_t count)
{
    ssize_t bytesRead;
    do {
        bytesRead = ::read(fileHandle, buffer, count);
    } while (bytesRead < 0 && errno == EINTR);
    return bytesRead;
}

// Writes all of count bytes at offset, going on after a signal or a short write; false with
// errno set when a write fails (a full disk).
inline bool writeAllAt(int fileHandle, const char* bytes, std::size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t written = ::pwrite(fileHandle, bytes, count, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}
