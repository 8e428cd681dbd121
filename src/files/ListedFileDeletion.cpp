#include "files/ListedFileDeletion.h"

#include "files/ListedPath.h"
#include "files/Trash.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ListedFileDeletion failed(std::error_code error)
{
    return {ListedFileDeletion::Outcome::Failed, error};
}

ListedFileDeletion refused(int code)
{
    return {ListedFileDeletion::Outcome::Refused, std::error_code(code, std::generic_category())};
}

// The system's own word for why the name is not deleted.
int refusalFor(mode_t mode)
{
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISLNK(mode))
        return ELOOP; // what an open that must not follow the link says
    return ENOTSUP;
}

// The checks both ways of removing a listed file share; remove(folder, name, status) does it.
template <typename Remove>
ListedFileDeletion removeListedFile(ListedPath& listed, const std::string& path, Remove remove)
{
    if (!listed.open(path))
        return failed(listed.error());
    const std::string& name = listed.name();
    if (name.empty() || name == "." || name == "..")
        return refused(EISDIR);
    struct stat status {};
    if (::fstatat(listed.directory(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(std::error_code(errno, std::generic_category()));
    if (!S_ISREG(status.st_mode))
        return refused(refusalFor(status.st_mode));
    // A file the user marked read-only is kept, as that mark asks, though the folder's
    // rights would let it go; the mode bits decide also for root.
    constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((status.st_mode & AnyWriteBit) == 0)
        return refused(EACCES);
    if (::faccessat(listed.directory(), name.c_str(), W_OK, AT_EACCESS) != 0)
        return refused(errno);
    if (const std::error_code error = remove(listed.directory(), name, status))
        return failed(error);
    return {ListedFileDeletion::Outcome::Deleted, {}};
}

} // namespace

ListedFileDeletion deleteListedFile(ListedPath& listed, const std::string& path)
{
    return removeListedFile(listed, path, [](int folder, const std::string& name, const struct stat&) {
        // Should the name be swapped between the look and the unlink, unlinkat still never
        // follows it and never removes a directory (flags 0).
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            return std::error_code(errno, std::generic_category());
        return std::error_code();
    });
}

ListedFileDeletion trashListedFile(ListedPath& listed, const std::string& path, const Trash& trash)
{
    return removeListedFile(listed, path, [&](int folder, const std::string& name, const struct stat& status) {
        return trash.take(folder, name, path, status.st_dev);
    });
}
