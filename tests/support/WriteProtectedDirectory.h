#pragma once

#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes away the right to add or remove names in a directory for as long as it lives. Root
// ignores the mode bits, so for root the directory is also made immutable where the file
// system allows it; holds() says whether the protection took.
class WriteProtectedDirectory {
public:
    explicit WriteProtectedDirectory(const std::filesystem::path& directory)
        : directory(directory)
    {
        ::chmod(directory.c_str(), 0555);
        if (::access(directory.c_str(), W_OK) == 0)
            immutable = setImmutable(true);
    }
    ~WriteProtectedDirectory()
    {
        if (immutable)
            setImmutable(false);
        ::chmod(directory.c_str(), 0755);
    }
    WriteProtectedDirectory(const WriteProtectedDirectory&) = delete;
    WriteProtectedDirectory& operator=(const WriteProtectedDirectory&) = delete;

    bool holds() const { return immutable || ::access(directory.c_str(), W_OK) != 0; }

private:
    bool setImmutable(bool on) const
    {
        const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return done;
    }

    std::filesystem::path directory;
    bool immutable = false;
};
