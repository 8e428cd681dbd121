/*
 * Leaves files out of a search by size or by a zero byte near their start, adding each one to a
 * relaxed atomic counter for its reason.
 */
#include "scan/FileLimits.h"

#include "base/ReadRetry.h"
#include "scan/Utf16.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

FileLimits::FileLimits(std::uint64_t largest, bool skipBinary)
    : largest(largest)
    , skipBinary(skipBinary)
{
}

bool FileLimits::leavesOutSize(off_t size)
{
    // A limit of 0 is no limit; with 100, a size of 100 stays and 101 goes. A negative size must
    // be caught before the cast makes it huge.
    if (largest == 0 || size < 0 || static_cast<std::uint64_t>(size) <= largest)
        return false;
    tooBig.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool FileLimits::leavesOutBytes(const char* bytes, std::size_t count)
{
    // UTF-16 text normally holds zero bytes, so its mark is checked first.
    if (!skipBinary || Utf16::markedOrder({bytes, count})
        || std::memchr(bytes, 0, count < BinaryProbe ? count : BinaryProbe) == nullptr)
        return false;
    binary.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// A file that cannot be read here is left to the scan, which reports nothing else for it.
bool FileLimits::leavesOutFile(int fileHandle, char* buffer, std::size_t capacity)
{
    if (!skipBinary || capacity == 0)
        return false;
    // Each read overwrites the buffer and may fall short: after 100 bytes the next starts at
    // offset 100.
    for (std::size_t offset = 0; offset < BinaryProbe;) {
        const std::size_t ask = capacity < BinaryProbe - offset ? capacity : BinaryProbe - offset;
        const ssize_t got = readAt(fileHandle, buffer, ask, static_cast<off_t>(offset));
        if (got <= 0 || (offset == 0 && Utf16::markedOrder({buffer, static_cast<std::size_t>(got)})))
            return false;
        if (std::memchr(buffer, 0, static_cast<std::size_t>(got)) != nullptr) {
            binary.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        offset += static_cast<std::size_t>(got);
    }
    return false;
}
