/*
 * Moves whole files between disk and memory and turns system errors into TextFileError messages
 * that carry the path. A read hands back the bytes together with the FileOrigin it went through;
 * the caller keeps that origin and passes it to the first write, which can compare it with the
 * disk before overwriting and then refreshes it. The second write has no origin to compare and
 * works from the path alone.
 */
#include "viewer/TextFileBytes.h"

#include "base/FileDescriptor.h"
#include "files/ChosenFileWrite.h"
#include "files/FileOverwrite.h"
#include "viewer/ChangedOnDiskError.h"
#include "viewer/TextFileError.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The limit itself is refused: 2147483646 bytes is the largest size let through here, and
// 2147483647 is turned away.
constexpr qint64 LargestReadableFile = (qint64(1) << 31) - 1;

std::string systemMessage(int error)
{
    return std::strerror(error);
}

[[noreturn]] void failToRead(const std::string& path, const std::string& why)
{
    throw TextFileError("Cannot open file " + path + ": " + why);
}

[[noreturn]] void failToWrite(const std::string& path, const std::system_error& error)
{
    throw TextFileError(ChosenFileWrite::failure(path, error));
}

void overwrite(const std::string& path, const FileOrigin& file, const QByteArray& bytes)
{
    OverwriteJournal journal = OverwriteJournal::ofUser();
    FileOverwrite::write(file.directory(), file.name(), std::string_view(bytes.constData(), std::size_t(bytes.size())),
        journal, path);
}

} // namespace

TextFileBytes::Read TextFileBytes::read(const std::string& path)
{
    Read result;
    FileDescriptor descriptor;
    try {
        result.origin = FileOrigin(path);
        descriptor.reset(result.origin.openForReading());
    } catch (const std::system_error& error) {
        failToRead(path, systemMessage(error.code().value()));
    }
    const struct stat& status = result.origin.state();
    if (!S_ISREG(status.st_mode))
        failToRead(path, "it is not a regular file");
    if (status.st_size >= LargestReadableFile)
        failToRead(path, "the viewer opens files smaller than 2 GB only");
    QByteArray& bytes = result.bytes;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    for (;;) {
        // A full buffer must grow before the read, because a request for 0 bytes returns 0 and
        // would pass for the end of the file. A 10-byte file fills 10 bytes, grows to 65546, reads
        // 0 and is cut back to 10; an empty file grows at once.
        if (done == bytes.size()) {
            // The file may have grown since fstat.
            if (bytes.size() >= LargestReadableFile)
                failToRead(path, "the viewer opens files smaller than 2 GB only");
            bytes.resize(bytes.size() + 65536);
        }
        const ssize_t got = ::read(descriptor.get(), bytes.data() + done, std::size_t(bytes.size() - done));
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
    return result;
}

void TextFileBytes::write(const std::string& path, FileOrigin& origin, const QByteArray& bytes, OutsideChanges changes)
{
    if (changes == OutsideChanges::Refuse && !origin.isUnchanged())
        throw ChangedOnDiskError();
    try {
        overwrite(path, origin, bytes);
    } catch (const std::system_error& error) {
        failToWrite(path, error);
    }
    // Reached only after a successful write; without it the next save would take this one for an
    // outside change.
    origin.takeCurrentState();
}

void TextFileBytes::write(const std::string& path, const QByteArray& bytes)
{
    try {
        overwrite(path, ChosenFileWrite::chosenFile(path), bytes);
    } catch (const std::system_error& error) {
        failToWrite(path, error);
    }
}
