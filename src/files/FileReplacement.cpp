/*
 * Builds the new content in a file that is not yet under its final name, then syncs it and moves
 * it there. The constructors all end in the one that takes over a directory descriptor, clears
 * stale temporaries and opens an unnamed file or, failing that, a named one. write() may be called
 * repeatedly before one of the two commits. An empty namedTemporary_ means that the content has no
 * name yet, and both commits and the destructor go by it.
 */
#include "files/FileReplacement.h"

#include <cerrno>
#include <charconv>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view TemporaryMark = ".rummage-";

[[noreturn]] void fail(int errorNumber, const char* what)
{
    // An errno of 0 would read as success, so EIO takes its place.
    throw std::system_error(errorNumber ? errorNumber : EIO, std::generic_category(), what);
}

int ownDescriptorOf(int directoryDescriptor)
{
    // AT_FDCWD is no real descriptor and cannot be duplicated, so "." is opened for it. Otherwise
    // the duplicate lets this object close its own while the caller keeps the one passed in.
    const int descriptor = directoryDescriptor == AT_FDCWD
        ? ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
        : ::fcntl(directoryDescriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        fail(errno, "open directory");
    return descriptor;
}

int openDirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ownDescriptorOf(AT_FDCWD);
    // "dir/a.txt" gives "dir", and "/a.txt" gives "/", since the part before its slash is empty.
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        fail(errno, "open directory");
    return descriptor;
}

std::string nameIn(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string randomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // sizeof counts the terminating null, so 62 letters and digits give 63, and the last valid
    // index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = Letters[pick(device)];
    return suffix;
}

// The process that made a temporary "NAME.rummage-PID-XXXXXX" of ours; 0 when the name is no such
// temporary of name.
pid_t makerOf(std::string_view entry, std::string_view name)
{
    if (!entry.starts_with(name))
        return 0;
    entry.remove_prefix(name.size());
    if (!entry.starts_with(TemporaryMark))
        return 0;
    entry.remove_prefix(TemporaryMark.size());
    pid_t maker = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), maker);
    // For the name "a.txt", the entry "a.txt.rummage-123-AbC9xZ" leaves "-AbC9xZ" after the
    // number, which is 7 characters: the dash and the six of randomSuffix(). The length is tested
    // before *end is read, as nothing may follow the number. A change to temporaryName() must be
    // matched here, or stale files stay behind.
    if (error != std::errc() || maker <= 0 || std::string_view(end, entry.data() + entry.size()).size() != 7
        || *end != '-')
        return 0;
    return maker;
}

bool hasEnded(pid_t process)
{
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists under
    // another user, so only ESRCH counts as ended.
    return process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
}

// Temporaries of name left by a process that was killed between writing and renaming.
void removeStaleTemporaries(int directory, std::string_view name)
{
    // Opened anew, not duplicated, because duplicates share one read position with the original.
    // Clearing up is optional, so failures here are passed over and the replacement goes on.
    FileDescriptor listing(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return;
    DIR* entries = ::fdopendir(listing.get());
    if (!entries)
        return;
    // fdopendir takes the descriptor over only when it succeeds, so it is released after that
    // check and not before.
    listing.release(); // closedir closes it
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t maker = makerOf(entry->d_name, name);
        struct stat status {};
        if (maker != 0 && hasEnded(maker)
            && ::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode))
            ::unlinkat(directory, entry->d_name, 0);
    }
    ::closedir(entries);
}

bool canNameDescriptors()
{
    // An unnamed file can be given its name only through this folder, so without it the named
    // temporary is chosen from the start.
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

FileReplacement::FileReplacement(int directoryDescriptor, std::string name, mode_t mode)
    : FileReplacement(Adopted{ownDescriptorOf(directoryDescriptor)}, std::move(name), mode)
{
}

FileReplacement::FileReplacement(const std::string& path, mode_t mode)
    : FileReplacement(Adopted{openDirectoryOf(path)}, nameIn(path), mode)
{
}

FileReplacement::FileReplacement(Adopted directory, std::string name, mode_t mode)
    : directory_(directory.descriptor)
    , name_(std::move(name))
{
    // Runs before this object makes a temporary of its own.
    removeStaleTemporaries(directory_.get(), name_);
    if (canNameDescriptors())
        openUnnamed(mode);
    if (!descriptor_)
        openNamed(mode);
}

FileReplacement::~FileReplacement()
{
    descriptor_.reset();
    // After a completed commit the name is empty and nothing is removed; an abandoned replacement
    // takes its named temporary with it. An unnamed file vanishes when its descriptor closes.
    if (!namedTemporary_.empty())
        ::unlinkat(directory_.get(), namedTemporary_.c_str(), 0);
}

void FileReplacement::openUnnamed(mode_t mode)
{
    // O_EXCL is left out on purpose: with O_TMPFILE it would forbid linking the file into the
    // directory later.
    descriptor_.reset(::openat(directory_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (descriptor_)
        return;
    // These say that the file system has no unnamed files; anything else is a real refusal.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        fail(errno, "create file");
}

void FileReplacement::openNamed(mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = temporaryName(randomSuffix());
        // O_EXCL makes a taken name fail with EEXIST, the one error that is worth another suffix.
        descriptor_.reset(::openat(directory_.get(), candidate.c_str(),
            O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode));
        if (descriptor_) {
            namedTemporary_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST)
            fail(errno, "create file");
    }
    fail(EEXIST, "create file");
}

std::string FileReplacement::temporaryName(std::string_view suffix) const
{
    return name_ + std::string(TemporaryMark) + std::to_string(::getpid()) + "-" + std::string(suffix);
}

void FileReplacement::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked, so the loop drops what was written and goes on
        // with the rest.
        const auto count = ::write(descriptor_.get(), bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(errno, "write file");
        // Zero bytes written for a non-empty request would otherwise repeat forever; it is
        // reported as a full disk.
        if (count == 0)
            fail(ENOSPC, "write file");
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void FileReplacement::syncContent()
{
    // A spent object has no descriptor any more and is refused here, before any name is touched.
    if (!descriptor_)
        fail(EBADF, "write file");
    if (::fsync(descriptor_.get()) != 0) {
        // Saved first, because closing the descriptor may change errno.
        const int error = errno;
        descriptor_.reset();
        fail(error, "write file");
    }
}

void FileReplacement::commit()
{
    syncContent();
    if (namedTemporary_.empty()) {
        // The unnamed file gets a name of its own only for the moment between link and rename.
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_.get());
        for (int attempt = 0; attempt < 100 && namedTemporary_.empty(); ++attempt) {
            auto candidate = temporaryName(randomSuffix());
            // linkat cannot replace an existing file, so the content first gets a temporary name
            // and the rename below then swaps it in.
            if (::linkat(AT_FDCWD, self.c_str(), directory_.get(), candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                namedTemporary_ = std::move(candidate);
            else if (errno != EEXIST) {
                const int error = errno;
                descriptor_.reset();
                fail(error, "write file");
            }
        }
    }
    // Closed by hand: a failed close may be the first news of a failed write.
    const bool closed = ::close(descriptor_.release()) == 0;
    // A failed close skips the rename, so the old file keeps its name and only the temporary goes.
    if (!closed || ::renameat(directory_.get(), namedTemporary_.c_str(), directory_.get(), name_.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(directory_.get(), namedTemporary_.c_str(), 0);
        namedTemporary_.clear();
        fail(error, "write file");
    }
    namedTemporary_.clear();
    // The new content is in place already; a failed sync of the rename is no failed write.
    ::fsync(directory_.get());
}

bool FileReplacement::commitAsNew(const std::string& newName)
{
    syncContent();
    // A link, unlike a rename, never replaces a file that has the name already.
    const int linked = namedTemporary_.empty()
        ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(descriptor_.get())).c_str(), directory_.get(), newName.c_str(),
            AT_SYMLINK_FOLLOW)
        : ::linkat(directory_.get(), namedTemporary_.c_str(), directory_.get(), newName.c_str(), 0);
    if (linked != 0) {
        const int error = errno;
        // The descriptor and any temporary are kept here, so the caller can call again with
        // another name.
        if (error == EEXIST)
            return false;
        descriptor_.reset();
        fail(error, "write file");
    }
    descriptor_.reset();
    // The content now has two names, and dropping the temporary one leaves newName.
    if (!namedTemporary_.empty())
        ::unlinkat(directory_.get(), namedTemporary_.c_str(), 0);
    namedTemporary_.clear();
    ::fsync(directory_.get());
    return true;
}
