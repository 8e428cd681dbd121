#include "scan/FileScanner.h"

#include "base/DescriptorWait.h"
#include "match/RegexMatcher.h"
#include "scan/LineFileSearch.h"

#include "base/ReadRetry.h"
#include "base/TextLimit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileScanner::FileScanner(SearchBuffers& buffers, std::size_t chunkSize)
    : buffers(buffers)
    , chunkSize(std::min(chunkSize, buffers.FileBufferSize - 1))
{
}

FileScanner::~FileScanner() = default;

void FileScanner::setSearch(std::string_view text, SearchType type, LetterCase letterCase)
{
    text = text.substr(0, cutText(text).size());
    textLength = std::min(text.size(), SearchTextBufferSize - 1);
    lineSearch.reset();
    regex.reset();
    if (type == SearchType::RegularExpression) {
        regex = std::make_unique<RegexMatcher>(text, letterCase);
        lineSearch = std::make_unique<LineFileSearch>(
            [this](const char* begin, const char* end) { return regex->find(begin, end).has_value(); });
    }
    char* const textBuffer = buffers.SearchTextBuf.get();
    if (textBuffer == nullptr)
        return;
    std::memcpy(textBuffer, text.data(), textLength);
    textBuffer[textLength] = '\0';
    occurrences.setText(textBuffer, textLength, type, letterCase);
    utf16.setSearch(text, type, letterCase);
    if (!regex && occurrences.needsWholeLines()) {
        lineSearch = std::make_unique<LineFileSearch>([this](const char* begin, const char* end) {
            return occurrences.nextAccepted(begin, end, begin).start != nullptr;
        });
    }
}

bool FileScanner::containsText(const std::string& fileName)
{
    return containsText(fileName, AT_FDCWD, fileName.c_str());
}

bool FileScanner::containsText(const std::string& fileName, int directory, const char* name)
{
    leftOutByLimits = false;
    if (listsEveryFile())
        return true;
    if (!buffers.isComplete())
        return false;
    notRegular = false;
    const int fileHandle = openFile(directory, name);
    if (fileHandle < 0) {
        report(ScanProblem::Open, fileName);
        return false;
    }
    FileRange range{fileHandle, UnknownSize, 0, FileEnd};
    const bool found = !leavesOut(range) && rangeContainsText(range);
    if (found && !notRegular && whileFound != nullptr)
        whileFound->found(fileName, fileHandle, keepGoing);
    if (close(fileHandle) != 0 && !notRegular)
        report(ScanProblem::Close, fileName);
    if (notRegular)
        report(ScanProblem::Open, fileName);
    return found && !notRegular;
}

// Non-blocking, so that a FIFO put where a listed file was cannot hang the search; not through
// a link, so that a link swapped in cannot be opened; anything else that is no regular file
// counts as a file that cannot be opened once a read shows it (learnSize).
int FileScanner::openFile(int directory, const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length >= FileNameBufferSize)
        return -1;
    char* const nameBuffer = buffers.FileNameBuf.get();
    std::memcpy(nameBuffer, name, length + 1);
    DescriptorWait wait;
    int fileHandle = -1;
    do {
        fileHandle = openat(directory, nameBuffer, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    } while (fileHandle < 0 && waitsForDescriptors && wait.again(errno));
    return fileHandle;
}

// The size limit and the zero byte test ask the file what it is before it is read; the zero
// byte test reads the file here only where the scan's first read cannot hold the probe (the
// window's buffer) or there is nothing to scan for.
bool FileScanner::leavesOut(FileRange& range)
{
    if (limits == nullptr || !limits->isActive())
        return false;
    if (!learnSize(range))
        return true;
    if (limits->leavesOutSize(range.fileSize)) {
        leftOutByLimits = true;
        return true;
    }
    // The search by lines reads lines of its own: the probe reads the file's start for it.
    probeInFirstRead = limits->skipsBinary() && textLength > 0 && chunkSize >= FileLimits::BinaryProbe && !lineSearch;
    leftOutByLimits = limits->skipsBinary() && !probeInFirstRead
        && limits->leavesOutFile(range.fileHandle, buffers.FileBuffer.get(), chunkSize);
    return leftOutByLimits;
}

// Most files are listed as regular and read whole by the first read, which ends short: they
// need no fstat. A first read that fails or gets nothing may be of a directory or FIFO swapped
// in, and one that fills the request may go on (a big file, whose size sharing needs, or a
// device without end): only then is the file asked what it is.
bool FileScanner::learnSize(FileRange& range)
{
    struct stat status;
    if (fstat(range.fileHandle, &status) != 0 || !S_ISREG(status.st_mode)) {
        notRegular = true;
        return false;
    }
    range.fileSize = status.st_size;
    return true;
}

// Each chunk starts L + 2 bytes before the end of the one before (with the window's buffer,
// chunk k starts at k * (ChunkSize - (L + 2))), so it re-reads those bytes. The last occurrence
// that fits a full chunk has no following byte there; it is left to the next chunk, where it
// starts at index 2. Indexes 0 and 1 of a later chunk hold occurrences the chunk before already
// judged with both neighbours, so the scan of a later chunk starts at index 2 and always finds
// the true byte before an occurrence in the buffer. A range that starts later is read from two
// bytes before its start, as if a chunk before it had ended there.
bool FileScanner::rangeContainsText(FileRange range)
{
    if (textLength == 0 || !buffers.isComplete())
        return textLength == 0;
    if (lineSearch) {
        return lineSearch->rangeMatches(range, chunkSize, *this,
            [this](FileRange& unsized) { return learnSize(unsized); });
    }
    char* const buffer = buffers.FileBuffer.get();
    // A larger buffer is filled a step at a time, from the window's chunk up, each read twice
    // the one before: a file that fits the window's chunk costs what it costs there. Reads
    // beyond MiddlingRead wait until the file has proven big: bytes read that far ahead have
    // left the processor's nearest cache before they are searched, which slows a tree of
    // middling files, while a big file gains from fewer system calls.
    std::size_t readSize = std::min(ChunkSize, chunkSize);
    const bool probes = probeInFirstRead && range.begin == 0;
    probeInFirstRead = false;
    if (probes)
        readSize = std::max(readSize, FileLimits::BinaryProbe);
    off_t offset = range.begin == 0 ? 0 : range.begin - 2;
    for (;;) {
        // The range's last start needs the text's bytes and the one after them.
        const auto tail = static_cast<off_t>(textLength);
        const off_t limit = range.end > FileEnd - tail ? FileEnd : range.end + tail;
        const auto ask = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(readSize), limit - offset));
        const ssize_t bytesRead = readAt(range.fileHandle, buffer, ask, offset);
        if (range.fileSize == UnknownSize && (bytesRead <= 0 || static_cast<std::size_t>(bytesRead) == ask)
            && !learnSize(range))
            return false;
        if (bytesRead < 0)
            return false;
        const auto count = static_cast<std::size_t>(bytesRead);
        const bool endOfFile = count != ask;
        buffer[count] = '\0';
        if (probes && offset == 0 && limits->leavesOutBytes(buffer, count)) {
            leftOutByLimits = true;
            return false;
        }
        if (const auto order = range.begin == 0 && offset == 0 ? Utf16::markedOrder({buffer, count}) : std::nullopt)
            return utf16.containsText(range.fileHandle, *order, keepGoing);
        const char* const fileStart = offset == 0 ? buffer : nullptr;
        const char* const from = offset == 0 ? buffer : buffer + std::min<std::size_t>(2, count);
        const char* const end = endOfFile ? buffer + count : buffer + count - 1;
        switch (scanChunk(from, end, fileStart)) {
        case ChunkResult::Accepted:
            return true;
        case ChunkResult::Cancelled:
            return false;
        case ChunkResult::NotFound:
            break;
        }
        if (endOfFile || offset + static_cast<off_t>(count) >= limit || !mayGoOn())
            return false;
        offset += static_cast<off_t>(readSize - (textLength + 2));
        const std::size_t most = offset >= static_cast<off_t>(ProvenBig) ? chunkSize : std::min(MiddlingRead, chunkSize);
        readSize = std::max(readSize, std::min(2 * readSize, most));
        if (shareRest) {
            range.begin = offset + 2;
            range.end = shareRest(range);
        }
    }
}

// Looks at every occurrence that ends before end, overlapping ones included, until one passes.
FileScanner::ChunkResult FileScanner::scanChunk(const char* from, const char* end, const char* fileStart)
{
    for (const char* occurrence = occurrences.next(from, end); occurrence != nullptr;
         occurrence = occurrences.next(occurrence + 1, end)) {
        if (occurrences.isAccepted(occurrence, fileStart))
            return ChunkResult::Accepted;
        if (!mayGoOn())
            return ChunkResult::Cancelled;
    }
    return ChunkResult::NotFound;
}

bool FileScanner::mayGoOn() const
{
    return !keepGoing || keepGoing();
}

void FileScanner::report(ScanProblem problem, const std::string& fileName) const
{
    if (onProblem)
        onProblem(problem, fileName);
}
