#pragma once

#include "engine/FileScanner.h"
#include "engine/RegexMatcher.h"

#include <cstddef>
#include <string_view>

// The regular-expression search of a file range for FileScanner: reads it in chunks cut at line
// ends and hands the whole lines to the matcher. The lines that start in the range are its
// own; a line longer than a chunk is gathered whole, up to LongestLine bytes at a time. A file
// that starts with a UTF-16 byte-order mark is matched line by line as the UTF-8 of its
// characters (Utf16Lines), all in the range that starts the file.
class RegexFileSearch {
public:
    static constexpr std::size_t LongestLine = 16 * 1024 * 1024;

    RegexFileSearch(std::string_view pattern, LetterCase letterCase);

    RegexMatcher& matcher() { return patternMatcher; }
    // True when a line that starts in the range holds a match. Calls the owner's keepGoing
    // between chunks and its shareRest at each chunk's end, as the literal search does.
    bool rangeMatches(FileScanner::FileRange range, char* buffer, std::size_t chunkSize, const FileScanner& owner);

private:
    RegexMatcher patternMatcher;
};
