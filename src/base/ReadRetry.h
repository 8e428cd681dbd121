#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

// The reads and writes of a file that a signal's arrival does not cut short: a handler set
// without SA_RESTART makes them fail with EINTR, which is no fault of the file.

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

// Reads all of count bytes at offset, going on after a short read; false when a read fails or
// the file ends before.
inline bool readAllAt(int fileHandle, char* buffer, std::size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t bytesRead = readAt(fileHandle, buffer, count, offset);
        if (bytesRead <= 0)
            return false;
        buffer += bytesRead;
        count -= static_cast<std::size_t>(bytesRead);
        offset += bytesRead;
    }
    return true;
}

// Hands `write` what is left of bytes until it has all been written, going on after a signal or
// a short write; false with errno set when a write fails (ENOSPC where one writes nothing).
template <typename Write>
inline bool writeEvery(std::string_view bytes, Write write)
{
    while (!bytes.empty()) {
        const ssize_t written = write(bytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes all of the bytes at offset.
inline bool writeAllAt(int fileHandle, std::string_view bytes, off_t offset)
{
    return writeEvery(bytes, [&](std::string_view rest) {
        const ssize_t written = ::pwrite(fileHandle, rest.data(), rest.size(), offset);
        offset += written > 0 ? written : 0;
        return written;
    });
}

// The same at the descriptor's own offset, for a file opened to append.
inline bool writeAll(int fileHandle, std::string_view bytes)
{
    return writeEvery(bytes, [fileHandle](std::string_view rest) { return ::write(fileHandle, rest.data(), rest.size()); });
}
