#include "run/FileBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

FileBatch::~FileBatch()
{
    clear();
}

FileBatch::FileBatch(FileBatch&& other) noexcept
    : bytes(std::move(other.bytes))
    , files(std::exchange(other.files, 0))
    , directoryLength(std::exchange(other.directoryLength, 0))
    , descriptor(std::exchange(other.descriptor, -1))
{
}

FileBatch& FileBatch::operator=(FileBatch&& other) noexcept
{
    if (this != &other) {
        clear();
        bytes = std::move(other.bytes);
        files = std::exchange(other.files, 0);
        directoryLength = std::exchange(other.directoryLength, 0);
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

void FileBatch::add(const std::string& path, std::string_view name, int directory)
{
    if (files == 0) {
        directoryLength = path.size() - name.size();
        // Without a descriptor of its own every file goes by its whole path.
        descriptor = directory >= 0 ? fcntl(directory, F_DUPFD_CLOEXEC, 0) : -1;
    }
    bytes.append(path).push_back('\0');
    ++files;
}

bool FileBatch::takes(const std::string& path, std::string_view name) const
{
    return files == 0
        || (path.size() - name.size() == directoryLength
            && std::string_view(path).substr(0, directoryLength)
                == std::string_view(bytes).substr(0, directoryLength));
}

void FileBatch::clear()
{
    bytes.clear();
    files = 0;
    directoryLength = 0;
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}
