#include "walk/DirectoryChain.h"

#include "base/PathUtils.h"
#include "files/PseudoFileSystems.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A path too long for one lookup is opened a segment at a time, each relative to the last.
int openLongPath(const std::string& path)
{
    FileDescriptor directory(::open(path.front() == '/' ? "/" : ".", DirectoryFlags));
    std::string_view rest = path;
    while (directory && !rest.empty()) {
        const auto slash = rest.find('/');
        const std::string segment(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty())
            continue;
        const int next = ::openat(directory.get(), segment.c_str(), DirectoryFlags);
        const int error = errno;
        directory.reset(next);
        errno = error;
    }
    return directory.release();
}

bool isOnPseudoFileSystem(int descriptor)
{
    struct statfs status {};
    return ::fstatfs(descriptor, &status) == 0
        && isPseudoFileSystemMagic(static_cast<std::uint32_t>(status.f_type));
}

} // namespace

DirectoryChain::~DirectoryChain()
{
    clear();
}

void DirectoryChain::clear()
{
    for (std::size_t index = 0; index < levels.size(); ++index)
        closeLevel(index);
    levels.clear();
}

// The start is the user's and always kept: only the levels below it draw on the budget.
void DirectoryChain::closeLevel(std::size_t index)
{
    Level& level = levels[index];
    if (!level.descriptor)
        return;
    level.descriptor.reset();
    if (index > 0)
        budget.giveBack();
}

void DirectoryChain::start(const std::string& path, Unopened unopened)
{
    clear();
    // The start is the user's choice and may be reached through links.
    FileDescriptor descriptor(::open(path.c_str(), DirectoryFlags));
    if (!descriptor && errno == ENAMETOOLONG)
        descriptor.reset(openLongPath(path));
    if (!descriptor && unopened == Unopened::Throws)
        throw std::system_error(errno, std::generic_category(), path);
    Level level;
    level.error = !descriptor ? errno : 0;
    struct stat status {};
    if (descriptor && ::fstat(descriptor.get(), &status) == 0) {
        level.device = status.st_dev;
        level.inode = status.st_ino;
    }
    level.descriptor = std::move(descriptor);
    levels.push_back(std::move(level));
}

void DirectoryChain::startWalk(std::string_view Mask, const std::string& StartDir, DirStr& first,
    std::string& nameMask)
{
    start(StartDir);
    SplitPath(ExpandPath(StartDir, Mask), first, nameMask);
    if (Mask.find('/') != std::string_view::npos)
        start(first, Unopened::ListsNothing);
}

DirectoryChain::Opened DirectoryChain::openSubdirectory(int parent, dev_t parentDevice, const char* name)
{
    Opened opened;
    FileDescriptor descriptor(parent < 0 ? -1 : ::openat(parent, name, DirectoryFlags | O_NOFOLLOW));
    opened.error = parent < 0 ? EBADF : !descriptor ? errno
                                                    : 0;
    struct stat status {};
    if (descriptor && ::fstat(descriptor.get(), &status) != 0) {
        opened.error = errno;
        descriptor.reset();
    }
    opened.device = status.st_dev;
    opened.inode = status.st_ino;
    // Only a mount point can change the file system, and statfs costs more than stat on some
    // (ext4 sums its free-block counters over every processor).
    opened.pseudo = descriptor && opened.device != parentDevice && isOnPseudoFileSystem(descriptor.get());
    if (!opened.pseudo)
        opened.descriptor = descriptor.release();
    return opened;
}

bool DirectoryChain::isGone(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool DirectoryChain::enter(const char* name)
{
    const Level& parent = levels.back();
    const Opened opened = openSubdirectory(parent.descriptor.get(), parent.device, name);
    Level level;
    level.descriptor.reset(opened.descriptor);
    level.error = !parent.descriptor ? parent.error : opened.error;
    level.device = opened.device;
    level.inode = opened.inode;
    levels.push_back(std::move(level));
    if (opened.descriptor >= 0) {
        // The kept levels are the deepest ones, so the shallowest of them is budget.limit() up.
        const auto limit = static_cast<std::size_t>(budget.limit());
        if (!budget.hasRoom() && levels.size() > limit + 1)
            closeToSave(levels.size() - 1 - limit);
        budget.take();
    }
    return !opened.pseudo;
}

void DirectoryChain::leave(std::size_t levelCount)
{
    for (; levelCount > 0 && levels.size() > 1; --levelCount) {
        Level& parent = levels[levels.size() - 2];
        if (parent.closed)
            reopenFrom(parent, levels.back());
        closeLevel(levels.size() - 1);
        levels.pop_back();
    }
}

void DirectoryChain::closeToSave(std::size_t index)
{
    if (!levels[index].descriptor)
        return;
    closeLevel(index);
    levels[index].closed = true;
}

// The chain walks depth first, so when it climbs back to a closed level it holds the level
// below: it reopens through "..", which needs no path, checked by device and inode. A directory
// moved away meanwhile has another ".."; its pending subdirectories are then entered without a
// descriptor and list nothing, as if they had gone.
void DirectoryChain::reopenFrom(Level& level, const Level& child)
{
    level.closed = false;
    level.descriptor.reset(!child.descriptor ? -1 : ::openat(child.descriptor.get(), "..", DirectoryFlags));
    level.error = !child.descriptor ? child.error : !level.descriptor ? errno
                                                                      : 0;
    struct stat status {};
    if (level.descriptor
        && (::fstat(level.descriptor.get(), &status) != 0 || status.st_dev != level.device
            || status.st_ino != level.inode)) {
        level.descriptor.reset();
        level.error = ENOENT;
    }
    if (level.descriptor)
        budget.take();
}
