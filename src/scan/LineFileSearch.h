#pragma once

#include "scan/FileScanner.h"
#include "scan/LineReader.h"

#include <cstddef>
#include <functional>
#include <vector>

// The search of a file range by whole lines for FileScanner: reads it in chunks cut at line
// ends and asks its test of each span of whole lines. The lines that start in the range are its
// own; a line longer than a chunk is gathered whole, up to LongestLine bytes at a time. A file
// that starts with a UTF-16 byte-order mark is searched line by line as the UTF-8 of its
// characters (LineReader), all in the range that starts the file. The regular expressions are
// searched so, and a text that is not ASCII, whose form in a line depends on the line's
// encoding.
class LineFileSearch {
public:
    static constexpr std::size_t LongestLine = 16 * 1024 * 1024;

    // Whether the lines from begin up to end (before the last one's line feed, or the end of
    // the file) hold a match; the byte at end is readable.
    using SpanTest = std::function<bool(const char* begin, const char* end)>;

    explicit LineFileSearch(SpanTest test);

    // True when a line that starts in the range holds a match. Calls the owner's keepGoing
    // between chunks and its shareRest at each chunk's end, as the literal search does. A range
    // of UnknownSize has learnSize asked for its size (false: no regular file) where a read
    // fails, gets nothing or fills the request, as the literal search asks it.
    bool rangeMatches(FileScanner::FileRange range, std::size_t chunkSize, const FileScanner& owner,
        const std::function<bool(FileScanner::FileRange&)>& learnSize);

private:
    bool linesMatch(FileScanner::FileRange& range, std::size_t chunkSize, const FileScanner& owner,
        LineReader::ReadCheck check);

    SpanTest holdsMatch;
    std::vector<char> buffer;
};
