#pragma once

#include <unistd.h>

#include <utility>

// An open file descriptor that is closed once, when its owner ends; moved, never copied.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : descriptor(descriptor)
    {
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor(other.release())
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return descriptor; }
    explicit operator bool() const { return descriptor >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(descriptor, -1); }
    void reset(int replacement = -1)
    {
        if (descriptor >= 0 && descriptor != replacement)
            ::close(descriptor);
        descriptor = replacement;
    }

private:
    int descriptor = -1;
};
