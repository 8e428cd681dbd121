#include "files/FileOverwrite.h"

#include "base/FileDescriptor.h"
#include "base/ReadRetry.h"
#include "files/FileReplacement.h"
#include "files/InPlaceWriteError.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t NewFileMode = 0666; // less the umask

[[noreturn]] void fail(int errorNumber)
{
    throw std::system_error(errorNumber ? errorNumber : EIO, std::generic_category());
}

// The file at name, opened for reading and writing, which must still be the one the caller saw.
int openSameFile(int directory, const std::string& name, dev_t device, ino_t inode, struct stat& now)
{
    FileDescriptor file{::openat(directory, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.get() < 0)
        fail(errno);
    if (::fstat(file.get(), &now) != 0)
        fail(errno);
    if (now.st_dev != device || now.st_ino != inode)
        fail(EAGAIN); // another file took the name a moment ago
    // Held until the descriptor is closed, after the journal's entry is dropped: another start
    // of the program then neither offers to put back this write nor writes while it does. A
    // file system without locks is written all the same.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        fail(EBUSY);
    return file.release();
}

// A full disk or a quota fails here, before a byte of the old content is lost.
void takeRoom(int file, std::size_t size, off_t oldSize)
{
    if (off_t(size) > oldSize && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        fail(errno);
}

void writeOver(int file, std::string_view bytes, off_t oldSize)
{
    if (!writeAllAt(file, bytes, 0))
        fail(errno);
    const auto size = static_cast<off_t>(bytes.size());
    if (size < oldSize && ::ftruncate(file, size) != 0)
        fail(errno);
    if (::fsync(file) != 0)
        fail(errno);
}

std::string folderText(const OverwriteJournal& journal)
{
    return journal.folder().empty() ? std::string("the state folder (neither XDG_STATE_HOME nor HOME is set)")
                                    : journal.folder();
}

void writeInPlace(int directory, const std::string& name, std::string_view bytes, const struct stat& old,
    OverwriteJournal& journal, const std::string& path)
{
    struct stat now {};
    const FileDescriptor file{openSameFile(directory, name, old.st_dev, old.st_ino, now)};
    OverwriteJournal::Entry kept;
    try {
        kept = journal.keep(file.get(), now, path, off_t(bytes.size()));
    } catch (const std::system_error& error) {
        throw InPlaceWriteError(error.code().value(),
            "This file is written over in place, and its content could not first be kept in " + folderText(journal)
                + ", so nothing was written.");
    }
    // Failing here leaves the file as it was; the entry is dropped at the next start, or at the
    // next save that completes.
    takeRoom(file.get(), bytes.size(), now.st_size);
    try {
        writeOver(file.get(), bytes, now.st_size);
    } catch (const std::system_error& error) {
        throw InPlaceWriteError(error.code().value(),
            "The file may now hold part of the new text; its content from before this save is kept in "
                + folderText(journal) + ", and the next start of the program offers to put it back.");
    }
    journal.forget(kept);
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

void FileOverwrite::write(int directory, const std::string& name, std::string_view bytes, OverwriteJournal& journal,
    const std::string& path)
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
            writeInPlace(directory, name, bytes, old, journal, path);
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
        writeInPlace(directory, name, bytes, old, journal, path);
        return;
    }
    replacement->write(bytes);
    replacement->commit();
}

void FileOverwrite::putBack(OverwriteJournal& journal, const OverwriteJournal::Entry& entry)
{
    const auto found = journal.examine(entry);
    if (found == OverwriteJournal::FileNow::ChangedSince)
        fail(EAGAIN);
    if (found == OverwriteJournal::FileNow::AsLeft) {
        // Renewed first, so that a put-back cut short is offered again as the write it is.
        const auto renewed = journal.renew(entry);
        const std::string content = journal.content(renewed);
        const auto slash = entry.path.rfind('/');
        if (slash == std::string::npos)
            fail(EINVAL);
        const std::string folder = slash == 0 ? std::string("/") : entry.path.substr(0, slash);
        const FileDescriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (directory.get() < 0)
            fail(errno);
        struct stat now {};
        const FileDescriptor file{openSameFile(directory.get(), entry.path.substr(slash + 1), entry.device, entry.inode, now)};
        takeRoom(file.get(), content.size(), now.st_size);
        writeOver(file.get(), content, now.st_size);
    }
    journal.forget(entry);
}
