#pragma once

#include <string>

#include <sched.h>
#include <sys/mount.h>

// A tmpfs of a few kilobytes over a directory, for a disk that fills up. Mounting needs root (and
// a system that lets it mount); the mount goes into a mount namespace of the calling thread's own
// so that no other process sees it. mounted() tells whether it worked.
class SmallTmpfs {
public:
    SmallTmpfs(std::string directory, std::size_t bytes)
        : directory(std::move(directory))
    {
        const std::string options = "size=" + std::to_string(bytes);
        isMounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", this->directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs()
    {
        if (isMounted)
            ::umount2(directory.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return isMounted; }

private:
    std::string directory;
    bool isMounted = false;
};
