#include "engine/FileOverwrite.h"

#include "engine/FileReplacement.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t NewFileMode = 0666; // less the umask

[[noreturn]] void fail(int errorNumber)
{
    throw std::system_error(errorNumber ? errorNumber : EIO, std::generic_category());
}

struct Descriptor {
    int value;
    ~Descriptor() { ::close(value); }
};

void writeAllAt(int descriptor, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const auto count = ::pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(errno);
        if (count == 0)
            fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
}

void writeInPlace(int directory, const std::string& name, std::string_view bytes, const struct stat& old)
{
    const Descriptor file{::openat(directory, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.value < 0)
        fail(errno);
    struct stat now {};
    if (::fstat(file.value, &now) != 0)
        fail(errno);
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        fail(EAGAIN); // another file took the name a moment ago
    // A full disk or a quota fails here, before a byte of the old content is lost.
    const auto size = static_cast<off_t>(bytes.size());
    if (size > now.st_size && ::fallocate(file.value, FALLOC_FL_KEEP_SIZE, 0, size) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        fail(errno);
    writeAllAt(file.value, bytes);
    if (size < now.st_size && ::ftruncate(file.value, size) != 0)
        fail(errno);
    if (::fsync(file.value) != 0)
        fail(errno);
}

// The new file takes the old one's owner, group and mode, in this order, since a change of owner
// clears the set-user-ID and set-group-ID bits.
bool keepsOwnerAndMode(int descriptor, const struct stat& old)
{
    return ::fchown(descriptor, old.st_uid, old.st_gid) == 0 && ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

bool cannotCreateBeside(const std::system_error& error)
{
    return error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted;
}

} // namespace

void FileOverwrite::write(int directory, const std::string& name, std::string_view bytes)
{
    struct stat old {};
    const bool exists = ::fstatat(directory, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        fail(errno);
    const bool isFile = exists && S_ISREG(old.st_mode);
    if (isFile) {
        // The mode bits decide also for root, whom access() lets write anything.
        if ((old.st_mode & AnyWriteBit) == 0)
            fail(EACCES);
        if (::faccessat(directory, name.c_str(), W_OK, 0) != 0)
            fail(errno);
        if (old.st_nlink > 1) {
            writeInPlace(directory, name, bytes, old);
            return;
        }
    }
    std::optional<FileReplacement> replacement;
    try {
        replacement.emplace(directory, name, isFile ? old.st_mode & 07777 : NewFileMode);
    } catch (const std::system_error& error) {
        if (!isFile || !cannotCreateBeside(error))
            throw;
    }
    if (isFile && replacement && !keepsOwnerAndMode(replacement->descriptor(), old))
        replacement.reset();
    if (!replacement) {
        writeInPlace(directory, name, bytes, old);
        return;
    }
    replacement->write(bytes);
    replacement->commit();
}
