/*
 * Turns a directory's path into an O_PATH descriptor by resolving it from one already held. open()
 * picks the base, the last directory or else the start, and the rest of the path; openBeneath()
 * has the kernel resolve that rest, and the result becomes the base for the next call. A call that
 * fails leaves the previous base in place.
 */
#include "run/DirectoryReopener.h"

#include <fcntl.h>
#if RUMMAGE_HAVE_OPENAT2
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace {

int openat2NoLinks([[maybe_unused]] int base, [[maybe_unused]] const char* path)
{
#if !RUMMAGE_HAVE_OPENAT2
    // Headers without openat2: as where the kernel refuses it.
    errno = ENOSYS;
    return -1;
#else
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    int descriptor = -1;
    // EAGAIN means a rename or mount racing with the lookup kept the kernel from deciding, so the
    // same call is repeated.
    do {
        descriptor = static_cast<int>(::syscall(SYS_openat2, base, path, &how, sizeof how));
    } while (descriptor < 0 && errno == EAGAIN);
    return descriptor;
#endif
}

// The length of the longest head of relative, ended at a "/", that the kernel takes as one path.
std::size_t pieceLength(std::string_view relative)
{
    // PATH_MAX counts the ending zero byte, which leaves 4095 for the path.
    constexpr std::size_t Longest = PATH_MAX - 1;
    if (relative.size() <= Longest)
        return relative.size();
    const std::size_t cut = relative.rfind('/', Longest);
    return cut == std::string_view::npos || cut == 0 ? relative.size() : cut;
}

} // namespace

DirectoryReopener::DirectoryReopener(std::string start)
    : start(std::move(start))
{
}

bool DirectoryReopener::isAvailable()
{
    static const bool available = [] {
        return bool(FileDescriptor(openat2NoLinks(AT_FDCWD, ".")));
    }();
    return available;
}

int DirectoryReopener::open(std::string_view directory)
{
    if (lastDescriptor && directory == lastPath)
        return lastDescriptor.get();
    int base = -1;
    std::string_view relative;
    // lastPath ends in "/", so "/a/b/" matches "/a/b/c/", leaving "c/", but not "/a/bc/".
    if (lastDescriptor && directory.starts_with(lastPath)) {
        base = lastDescriptor.get();
        relative = directory.substr(lastPath.size());
    } else {
        const std::string_view root = start == "/" ? std::string_view() : std::string_view(start);
        if (!directory.starts_with(root) || directory.size() <= root.size() || directory[root.size()] != '/')
            return -1;
        // A start that failed to open is not tried again; later calls find -1 as the base.
        if (!startTried) {
            startTried = true;
            startDescriptor.reset(::open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        base = startDescriptor.get();
        relative = directory.substr(root.size() + 1);
    }
    if (base < 0)
        return -1;
    // For the start itself nothing remains, and openBeneath() then opens ".".
    while (relative.ends_with('/'))
        relative.remove_suffix(1);
    const int opened = openBeneath(base, relative);
    if (opened < 0)
        return -1;
    lastDescriptor.reset(opened);
    lastPath.assign(directory);
    return lastDescriptor.get();
}

// A path longer than the kernel takes at once is opened a piece at a time.
int DirectoryReopener::openBeneath(int base, std::string_view relative) const
{
    if (relative.empty())
        return openat2NoLinks(base, ".");
    FileDescriptor current;
    std::string piece;
    while (!relative.empty()) {
        const std::size_t length = pieceLength(relative);
        piece.assign(relative.substr(0, length));
        // The argument is evaluated before reset() runs, so the previous piece is still open while
        // it serves as the base.
        current.reset(openat2NoLinks(current ? current.get() : base, piece.c_str()));
        if (!current)
            return -1;
        relative.remove_prefix(length);
        // The cut leaves its "/" in front, and RESOLVE_BENEATH refuses an absolute path.
        while (relative.starts_with('/'))
            relative.remove_prefix(1);
    }
    return current.release();
}
