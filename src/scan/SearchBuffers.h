#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The three buffers a search needs, obtained once when the main window starts.
enum class SearchBufferKind {
    FileName,
    SearchText,
    FileData
};

inline constexpr std::size_t FileDataBufferSize = 32767; // 32766 bytes of data and a zero
// Each scanning thread's. A file reads into all of it only once it has proven big (see
// FileScanner::ProvenBig), so a big file takes an eighth of the window's reads while a tree of
// middling files reads as with a buffer of 64 KB. A megabyte measured no faster.
inline constexpr std::size_t LargeFileBufferSize = 256 * 1024 + 1;
inline constexpr std::size_t FileNameBufferSize = 4096;   // the longest path open() accepts
inline constexpr std::size_t SearchTextBufferSize = 1024; // 255 UTF-8 characters and a zero

// Obtains one buffer or returns null; the seam through which tests make an allocation fail.
using BufferAllocator = std::function<std::unique_ptr<char[]>(SearchBufferKind, std::size_t)>;

struct SearchBuffers {
    std::unique_ptr<char[]> FileNameBuf;
    std::unique_ptr<char[]> SearchTextBuf;
    std::unique_ptr<char[]> FileBuffer;
    std::size_t FileBufferSize = FileDataBufferSize; // the scanner reads one byte less a chunk

    static SearchBuffers allocate(const BufferAllocator& allocator = allocateWithoutThrowing,
        std::size_t fileBufferSize = FileDataBufferSize);
    static std::unique_ptr<char[]> allocateWithoutThrowing(SearchBufferKind, std::size_t size);

    bool isComplete() const { return FileNameBuf && SearchTextBuf && FileBuffer; }
    // One message per missing buffer, in the order the user is told about them.
    std::vector<std::string> failureMessages() const;
};
