/*
 * Pins a file as an open directory plus a name, so that later lookups go through that descriptor
 * and not through the path again. openForReading() records the state that isUnchanged() compares
 * with, and takeCurrentState() renews it after a write.
 */
#include "files/FileOrigin.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(int errorNumber)
{
    throw std::system_error(errorNumber ? errorNumber : EIO, std::generic_category());
}

std::string resolved(const std::string& path)
{
    // realpath fails with ENOENT for a missing file, which lets a caller tell a new name from
    // other failures.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        fail(errno);
    std::string result(real);
    std::free(real);
    return result;
}

bool isSameState(const struct stat& one, const struct stat& other)
{
    // The change time also moves when a file is rewritten at the same size, or its mode changes.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size
        && one.st_ctim.tv_sec == other.st_ctim.tv_sec && one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
}

} // namespace

FileOrigin::FileOrigin(const std::string& path)
{
    const std::string real = resolved(path);
    const auto slash = real.rfind('/');
    // realpath gives "/" alone for the root directory, which is "." in itself.
    name_ = real.size() == 1 ? std::string(".") : real.substr(slash + 1);
    // "/a.txt" has its slash at 0, where the part before it would be empty, so "/" is opened.
    openDirectory(slash == 0 ? std::string("/") : real.substr(0, slash));
}

FileOrigin::FileOrigin(const std::string& directoryPath, std::string name)
    : name_(std::move(name))
{
    openDirectory(directoryPath);
}

void FileOrigin::openDirectory(const std::string& path)
{
    directory_.reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory_)
        fail(errno);
}

int FileOrigin::openForReading()
{
    FileDescriptor descriptor(::openat(directory_.get(), name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor || ::fstat(descriptor.get(), &state_) != 0)
        fail(errno);
    return descriptor.release();
}

bool FileOrigin::isUnchanged() const
{
    struct stat now {};
    return ::fstatat(directory_.get(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode)
        && isSameState(now, state_);
}

void FileOrigin::takeCurrentState()
{
    struct stat now {};
    // If the lookup fails, the earlier state stays.
    if (::fstatat(directory_.get(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0)
        state_ = now;
}
