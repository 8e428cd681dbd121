#include "scan/LineFileSearch.h"

#include "scan/LineReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

LineFileSearch::LineFileSearch(SpanTest test)
    : holdsMatch(std::move(test))
{
}

// A range that starts later owns the lines that start from its begin on: it reads from the
// byte before, to see whether a line starts right there. A UTF-16 file is all the first range's.
bool LineFileSearch::rangeMatches(FileScanner::FileRange range, std::size_t chunkSize, const FileScanner& owner,
    const std::function<bool(FileScanner::FileRange&)>& learnSize)
{
    const bool matches = linesMatch(range, chunkSize, owner, [&](ssize_t got, std::size_t asked) {
        return range.fileSize != FileScanner::UnknownSize || (got > 0 && static_cast<std::size_t>(got) < asked)
            || learnSize(range);
    });
    // A long line grew the buffer; the next file starts with a chunk's worth again.
    if (buffer.size() > 2 * (chunkSize + 1))
        std::vector<char>().swap(buffer);
    return matches;
}

// Each span holds whole lines, so every match is judged on its whole line, whatever the chunk
// size; a long line's pieces are all its range's.
bool LineFileSearch::linesMatch(FileScanner::FileRange& range, std::size_t chunkSize, const FileScanner& owner,
    LineReader::ReadCheck check)
{
    const auto mayGoOn = [&owner] { return !owner.keepGoing || owner.keepGoing(); };
    LineReader lines(buffer, std::min(FileScanner::ChunkSize, chunkSize), chunkSize, LongestLine);
    lines.start(range.fileHandle, range.begin == 0 ? 0 : range.begin - 1, LineReader::End::AtShortRead, std::move(check));
    bool skipping = range.begin != 0; // the line that goes on at the range's begin is another's
    for (std::string_view span; lines.next(span);) {
        const char* begin = span.data();
        const char* const spanEnd = span.data() + span.size();
        const bool endsLine = span.back() == '\n';
        if (lines.utf16()) {
            if (holdsMatch(begin, spanEnd - endsLine))
                return true;
            if (!mayGoOn())
                return false;
            continue;
        }
        if (skipping) {
            const char* const lineFeed = static_cast<const char*>(std::memchr(begin, '\n', span.size()));
            if (lineFeed == nullptr) {
                if (!mayGoOn())
                    return false;
                continue;
            }
            skipping = false;
            begin = lineFeed + 1;
            if (lines.offsetOf(begin) >= range.end)
                return false;
            if (begin == spanEnd)
                continue;
        }
        const char* linesEnd = spanEnd - endsLine;
        // The lines from the range's end on are another's: the last one here ends at the first
        // line feed from the byte before the range's end.
        bool last = false;
        if (endsLine && range.end != FileScanner::FileEnd && range.end - 1 < lines.offsetOf(linesEnd)) {
            const char* const from = std::max(begin, linesEnd - (lines.offsetOf(linesEnd) - (range.end - 1)));
            if (const void* lineFeed = std::memchr(from, '\n', linesEnd - from))
                linesEnd = static_cast<const char*>(lineFeed);
            last = true;
        }
        if (holdsMatch(begin, linesEnd))
            return true;
        if (last || !mayGoOn())
            return false;
        if (endsLine && owner.shareRest) {
            const off_t next = lines.offsetOf(spanEnd);
            range.end = owner.shareRest({range.fileHandle, range.fileSize, next, range.end});
            if (next >= range.end)
                return false;
        }
    }
    return false;
}
