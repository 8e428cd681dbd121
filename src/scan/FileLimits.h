#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

// The limits a search puts on the files it opens: the largest size searched and whether a
// binary file (a zero byte in its first BinaryProbe bytes, and no UTF-16 byte-order mark at its
// start) is skipped. One object serves every scanning thread of a run and counts what it left
// out.
class FileLimits {
public:
    static constexpr std::size_t BinaryProbe = 64 * 1024;

    // largest 0: no limit.
    FileLimits(std::uint64_t largest, bool skipBinary);

    bool isActive() const { return largest != 0 || skipBinary; }
    bool skipsBinary() const { return skipBinary; }
    // A file of exactly the limit is searched. Counts the file when it is too big.
    bool leavesOutSize(off_t size);
    // The zero byte test on the first bytes of a file, as much of the probe as was read.
    // Counts the file when it is binary.
    bool leavesOutBytes(const char* bytes, std::size_t count);
    // The test for a scanner whose first read holds less than the probe: reads the probe
    // through buffer (capacity bytes).
    bool leavesOutFile(int fileHandle, char* buffer, std::size_t capacity);

    std::uint64_t tooBigCount() const { return tooBig.load(std::memory_order_relaxed); }
    std::uint64_t binaryCount() const { return binary.load(std::memory_order_relaxed); }

private:
    std::uint64_t largest;
    bool skipBinary;
    std::atomic<std::uint64_t> tooBig{0};
    std::atomic<std::uint64_t> binary{0};
};
