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
