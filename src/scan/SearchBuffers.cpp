/*
 * Obtains the buffers through the given allocator and turns each missing one into a message.
 */
#include "scan/SearchBuffers.h"

#include <new>

// A null buffer doesn't stop the others from being asked for, so failureMessages can name every
// one that is missing.
SearchBuffers SearchBuffers::allocate(const BufferAllocator& allocator, std::size_t fileBufferSize)
{
    SearchBuffers buffers;
    buffers.FileBufferSize = fileBufferSize;
    buffers.FileNameBuf = allocator(SearchBufferKind::FileName, FileNameBufferSize);
    buffers.SearchTextBuf = allocator(SearchBufferKind::SearchText, SearchTextBufferSize);
    buffers.FileBuffer = allocator(SearchBufferKind::FileData, fileBufferSize);
    return buffers;
}

std::unique_ptr<char[]> SearchBuffers::allocateWithoutThrowing(SearchBufferKind, std::size_t size)
{
    // Gives null when memory runs out, where plain new would throw; the bytes are left
    // uninitialized.
    return std::unique_ptr<char[]>(new (std::nothrow) char[size]);
}

std::vector<std::string> SearchBuffers::failureMessages() const
{
    // Empty exactly when isComplete() is true.
    std::vector<std::string> messages;
    if (!FileBuffer)
        messages.emplace_back("Unable to allocate file buffer space");
    if (!FileNameBuf)
        messages.emplace_back("Unable to allocate file name space");
    if (!SearchTextBuf)
        messages.emplace_back("Unable to allocate search info space");
    return messages;
}
