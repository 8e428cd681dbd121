#include "engine/LineFileSearch.h"

#include "engine/Utf16Lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

ssize_t readAt(int fileHandle, char* buffer, std::size_t count, off_t offset)
{
    ssize_t bytesRead;
    do {
        bytesRead = pread(fileHandle, buffer, count, offset);
    } while (bytesRead < 0 && errno == EINTR);
    return bytesRead;
}

const char* findLineFeed(const char* from, const char* end)
{
    return static_cast<const char*>(std::memchr(from, '\n', end - from));
}

// A UTF-16 file is matched as the UTF-8 of its characters, whole lines at a time.
bool utf16Matches(const LineFileSearch::SpanTest& holdsMatch, int fileHandle, Utf16Order order, std::size_t readSize,
    const std::function<bool()>& mayGoOn)
{
    Utf16Lines lines(fileHandle, order, readSize, LineFileSearch::LongestLine);
    for (std::string_view span; lines.next(span);) {
        if (holdsMatch(span.data(), span.data() + span.size() - (span.back() == '\n')))
            return true;
        if (!mayGoOn())
            return false;
    }
    return false;
}

} // namespace

LineFileSearch::LineFileSearch(SpanTest test)
    : holdsMatch(std::move(test))
{
}

// Each read starts at the first line not yet searched, so no line is searched twice and every
// match is judged on its whole line, whatever the chunk size. A range that starts later owns
// the lines that start from its begin on: it reads from the byte before, to see whether a line
// starts right there.
bool LineFileSearch::rangeMatches(FileScanner::FileRange range, char* buffer, std::size_t chunkSize,
    const FileScanner& owner, const std::function<bool(FileScanner::FileRange&)>& learnSize)
{
    const auto mayGoOn = [&owner] { return !owner.keepGoing || owner.keepGoing(); };
    std::size_t readSize = std::min(FileScanner::ChunkSize, chunkSize);
    off_t offset = range.begin == 0 ? 0 : range.begin - 1;
    bool atLineStart = range.begin == 0;
    bool gathering = false; // a line longer than a chunk, held in longLine
    std::string longLine;
    for (;;) {
        const ssize_t bytesRead = readAt(range.fileHandle, buffer, readSize, offset);
        if (range.fileSize == FileScanner::UnknownSize
            && (bytesRead <= 0 || static_cast<std::size_t>(bytesRead) == readSize) && !learnSize(range))
            return false;
        if (bytesRead < 0)
            return false;
        const auto count = static_cast<std::size_t>(bytesRead);
        buffer[count] = '\0';
        if (const auto order = offset == 0 ? Utf16::markedOrder({buffer, count}) : std::nullopt)
            return utf16Matches(holdsMatch, range.fileHandle, *order, readSize, mayGoOn);
        const bool endOfFile = count < readSize;
        const char* const data = buffer;
        const char* const dataEnd = buffer + count;
        const char* lines = data;
        const auto at = [&](const char* byte) { return offset + static_cast<off_t>(byte - data); };
        if (!atLineStart || gathering) {
            const char* const lineFeed = findLineFeed(data, dataEnd);
            if (gathering)
                longLine.append(data, lineFeed == nullptr ? dataEnd : lineFeed);
            const bool lineGoesOn = lineFeed == nullptr && !endOfFile;
            if (gathering && (!lineGoesOn || longLine.size() >= LongestLine)) {
                if (holdsMatch(longLine.data(), longLine.data() + longLine.size()))
                    return true;
                longLine.clear();
                gathering = lineGoesOn;
            }
            if (lineFeed == nullptr) {
                if (endOfFile || !mayGoOn())
                    return false;
                offset += static_cast<off_t>(count);
                continue;
            }
            gathering = false;
            atLineStart = true;
            lines = lineFeed + 1;
            if (at(lines) >= range.end)
                return false;
        }
        if (lines == dataEnd && endOfFile)
            return false;
        const char* lastLineFeed = endOfFile ? nullptr : static_cast<const char*>(memrchr(lines, '\n', dataEnd - lines));
        if (!endOfFile && lastLineFeed == nullptr) {
            // The line goes on past the chunk: read again from its start, or gather it.
            if (lines == data) {
                longLine.assign(data, dataEnd);
                gathering = true;
            }
            offset = at(lines == data ? dataEnd : lines);
            if (!mayGoOn())
                return false;
            continue;
        }
        const char* linesEnd = endOfFile ? dataEnd - (count > 0 && dataEnd[-1] == '\n' && dataEnd - 1 >= lines) : lastLineFeed;
        // The lines from the range's end on are another's: the last one here ends at the first
        // line feed from the byte before the range's end.
        bool last = endOfFile;
        if (range.end != FileScanner::FileEnd && range.end - 1 < at(linesEnd)) {
            const char* const lastLineFeedOfRange = findLineFeed(data + (range.end - 1 - offset), linesEnd);
            if (lastLineFeedOfRange != nullptr)
                linesEnd = lastLineFeedOfRange;
            last = true;
        }
        if (holdsMatch(lines, linesEnd))
            return true;
        if (last || !mayGoOn())
            return false;
        offset = at(lastLineFeed + 1);
        readSize = std::max(readSize, std::min(2 * readSize, chunkSize));
        if (owner.shareRest)
            range.end = owner.shareRest({range.fileHandle, range.fileSize, offset, range.end});
        if (offset >= range.end)
            return false;
    }
}
