#include "viewer/TextFileBytes.h"

#include "viewer/TextFileError.h"
#include "widgets/PathText.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 LargestReadableFile = (qint64(1) << 31) - 1;

std::string systemMessage(int error)
{
    return std::strerror(error);
}

[[noreturn]] void failToRead(const std::string& path, const std::string& why)
{
    throw TextFileError("Cannot open file " + path + ": " + why);
}

// A link is written through: the target is replaced, the link stays.
QString saveTarget(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path target = std::filesystem::canonical(path, ignored);
    return pathToText(target.empty() ? path : target.string());
}

} // namespace

QByteArray TextFileBytes::read(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        failToRead(path, systemMessage(errno));
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        failToRead(path, systemMessage(errno));
    if (!S_ISREG(status.st_mode))
        failToRead(path, "it is not a regular file");
    if (status.st_size >= LargestReadableFile)
        failToRead(path, "the viewer opens files smaller than 2 GB only");
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat.
            if (bytes.size() >= LargestReadableFile)
                failToRead(path, "the viewer opens files smaller than 2 GB only");
            bytes.resize(bytes.size() + 65536);
        }
        const ssize_t got = ::read(descriptor, bytes.data() + done, std::size_t(bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failToRead(path, systemMessage(errno));
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

void TextFileBytes::write(const std::string& path, const QByteArray& bytes)
{
    const QString target = saveTarget(path);
    const QFileInfo existing(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw TextFileError("Cannot write file " + path + ": " + file.errorString().toStdString());
    if (existing.exists())
        file.setPermissions(existing.permissions());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TextFileError("Cannot write file " + path + ": " + file.errorString().toStdString());
}
