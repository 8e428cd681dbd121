#include "engine/ListedFileDeletion.h"

#include "walk/PathUtils.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the directory the name is looked up in, on every path out.
class DirectoryDescriptor {
public:
    explicit DirectoryDescriptor(const std::string& directory)
        : descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryDescriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    DirectoryDescriptor(const DirectoryDescriptor&) = delete;
    DirectoryDescriptor& operator=(const DirectoryDescriptor&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int get() const { return descriptor; }

private:
    int descriptor;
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

    const DirectoryDescriptor parent{std::string(directoryOf(path))};
    if (!parent.isOpen())
        return failed(errno);
    struct stat status {};
    if (::fstatat(parent.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (!S_ISREG(status.st_mode))
        return refused();
    // Should the name be swapped between the look and the unlink, unlinkat still never follows
    // it and never removes a directory (flags 0).
    if (::unlinkat(parent.get(), name.c_str(), 0) != 0)
        return failed(errno);
    return {ListedFileDeletion::Outcome::Deleted, {}};
}
