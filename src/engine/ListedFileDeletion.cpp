#include "engine/ListedFileDeletion.h"

#include "walk/PathUtils.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory opened for reading and for looking names up in it, closed on every path out.
// Descriptor is -1 when the directory could not be opened; errno then says why.
class DirectoryHandle {
public:
    explicit DirectoryHandle(const std::string& path)
        : Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryHandle()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    int Descriptor;
};

ListedFileDeletion failed(int code)
{
    return {ListedFileDeletion::Outcome::Failed, std::error_code(code, std::generic_category())};
}

ListedFileDeletion refused()
{
    return {ListedFileDeletion::Outcome::NotARegularFile, {}};
}

} // namespace

ListedFileDeletion deleteListedFile(const std::string& path)
{
    const std::string name(nameOf(path));
    if (name.empty() || name == "." || name == "..")
        return refused();

    const DirectoryHandle parent{std::string(directoryOf(path))};
    if (parent.Descriptor < 0)
        return failed(errno);
    struct stat status {};
    if (::fstatat(parent.Descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (!S_ISREG(status.st_mode))
        return refused();
    // Should the name be swapped between the look and the unlink, unlinkat still never follows
    // it and never removes a directory (flags 0).
    if (::unlinkat(parent.Descriptor, name.c_str(), 0) != 0)
        return failed(errno);
    return {ListedFileDeletion::Outcome::Deleted, {}};
}
