#include "engine/ListedFileDeletion.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the directory the name is looked up in, on every path out.
class DirectoryDescriptor {
public:
    explicit DirectoryDescriptor(const std::string& directory)
        : descriptor(directory.empty()
                  ? AT_FDCWD
                  : ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryDescriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    DirectoryDescriptor(const DirectoryDescriptor&) = delete;
    DirectoryDescriptor& operator=(const DirectoryDescriptor&) = delete;

    bool isOpen() const { return descriptor >= 0 || descriptor == AT_FDCWD; }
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
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return refused();

    const DirectoryDescriptor parent(directory);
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
