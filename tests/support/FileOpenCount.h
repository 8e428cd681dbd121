#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

// Counts the opens of one file as the kernel sees them (inotify), so that a test learns how
// often the program really reads the file, by whatever call it reads it.
class FileOpenCount {
public:
    explicit FileOpenCount(const std::string& path)
        : descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The kernel folds an event into the same one unread before it: the closes between the
        // opens keep each open an event of its own.
        constexpr std::uint32_t Watched = IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE;
        if (descriptor < 0 || ::inotify_add_watch(descriptor, path.c_str(), Watched) < 0)
            throw std::system_error(errno, std::generic_category(), "watch " + path);
    }
    ~FileOpenCount() { ::close(descriptor); }
    FileOpenCount(const FileOpenCount&) = delete;
    FileOpenCount& operator=(const FileOpenCount&) = delete;

    // The opens since the watch began or since the last call.
    int taken()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int descriptor;
};
