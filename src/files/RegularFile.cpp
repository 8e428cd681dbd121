/*
 * Reads a regular file whole into a string. The type is checked on the open descriptor, not on the
 * path, so the file checked is the file read. On failure the result is empty and errno holds the
 * reason.
 */
#include "files/RegularFile.h"

#include "base/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> readOpenRegularFile(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL; // for the caller's error message
        return std::nullopt;
    }
    std::string text;
    // The size is just a hint for the allocation: the loop reads until read() returns 0, so a file
    // that grows meanwhile is still taken to its end.
    text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const auto count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> readRegularFile(const std::string& fileName)
{
    const FileDescriptor descriptor(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor)
        return std::nullopt;
    return readOpenRegularFile(descriptor.get());
}
