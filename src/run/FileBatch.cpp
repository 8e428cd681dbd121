/*
 * Packs the paths of one directory's files into a byte string with an index of their ends, and
 * carries a duplicate of the directory's descriptor along. The first add() fixes the directory,
 * and later files must satisfy takes(). moveFilesFrom() splits a tail off and takeBack() joins it
 * again, both by shifting offsets.
 */
#include "run/FileBatch.h"

#include "base/DescriptorWait.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// A copy of a directory's descriptor, waited for while the process has none to spare: without
// one the batch's files would be opened by their whole paths.
int duplicate(int directory)
{
    DescriptorWait wait;
    int copy = -1;
    do {
        copy = fcntl(directory, F_DUPFD_CLOEXEC, 0);
    } while (copy < 0 && wait.again(errno));
    return copy;
}

} // namespace

FileBatch::~FileBatch()
{
    clear();
}

// The range's descriptor is a plain number, so the source must be set to -1, or both batches would
// close it.
FileBatch::FileBatch(FileBatch&& other) noexcept
    : bytes(std::move(other.bytes))
    , ends(std::move(other.ends))
    , directoryLength(std::exchange(other.directoryLength, 0))
    , descriptor(std::move(other.descriptor))
    , shared(std::move(other.shared))
    , sharedRange(std::exchange(other.sharedRange, {-1, 0, 0, 0}))
{
}

FileBatch& FileBatch::operator=(FileBatch&& other) noexcept
{
    if (this != &other) {
        clear();
        bytes = std::move(other.bytes);
        ends = std::move(other.ends);
        // After a move assignment a vector is not guaranteed to be empty, and size() and empty()
        // read ends.
        other.ends.clear();
        directoryLength = std::exchange(other.directoryLength, 0);
        descriptor = std::move(other.descriptor);
        shared = std::move(other.shared);
        sharedRange = std::exchange(other.sharedRange, {-1, 0, 0, 0});
    }
    return *this;
}

void FileBatch::add(const std::string& path, std::string_view name, int directory)
{
    if (ends.empty()) {
        // "/a/b/f.c" with the name "f.c" gives 8 - 3 = 5, the length of "/a/b/".
        directoryLength = path.size() - name.size();
        // Without a descriptor of its own every file goes by its whole path.
        descriptor.reset(directory >= 0 ? duplicate(directory) : -1);
    }
    // "/a/x" puts its zero byte at 4; "/a/yy" then starts at 5 and ends at 10.
    bytes.append(path).push_back('\0');
    ends.push_back(bytes.size() - 1);
}

std::string_view FileBatch::path(std::size_t index) const
{
    return std::string_view(bytes).substr(start(index), ends[index] - start(index));
}

const char* FileBatch::nameInDirectory(std::size_t index) const
{
    return bytes.data() + start(index) + (descriptor ? directoryLength : 0);
}

// With ends 4 and 10 and index 1, from is 5: other gets the end 5, and this batch keeps 5 bytes.
// other's ends are appended to, not replaced, so it must be empty. The directory's length and
// descriptor stay here, so even a batch that gave up all its files can take them back.
void FileBatch::moveFilesFrom(std::size_t index, FileBatch& other)
{
    const std::size_t from = start(index);
    other.bytes.assign(bytes, from);
    for (std::size_t i = index; i < ends.size(); ++i)
        other.ends.push_back(ends[i] - from);
    other.directoryLength = directoryLength;
    other.descriptor.reset(descriptor ? duplicate(descriptor.get()) : -1);
    bytes.resize(from);
    ends.resize(index);
}

void FileBatch::takeBack(FileBatch& other)
{
    const std::size_t from = bytes.size();
    bytes.append(other.bytes);
    for (const std::size_t end : other.ends)
        ends.push_back(end + from);
    other.clear();
}

void FileBatch::holdRange(std::shared_ptr<SharedFile> file, FileScanner::FileRange range)
{
    shared = std::move(file);
    sharedRange = range;
}

bool FileBatch::takes(const std::string& path, std::string_view name) const
{
    return ends.empty()
        || (path.size() - name.size() == directoryLength
            && std::string_view(path).substr(0, directoryLength)
                == std::string_view(bytes).substr(0, directoryLength));
}

void FileBatch::clear()
{
    bytes.clear();
    ends.clear();
    directoryLength = 0;
    descriptor.reset();
    // The batch owns the range's descriptor (see holdRange), which the scanner's FileRange holds by number.
    if (sharedRange.fileHandle >= 0)
        ::close(sharedRange.fileHandle);
    // A second clear(), such as the destructor's, must not close a number that may by then belong
    // to another file.
    sharedRange.fileHandle = -1;
    shared.reset();
}
