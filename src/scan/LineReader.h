#pragma once

#include "scan/Utf16.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Reads an open file in chunks and hands it out in spans of whole lines (each ended by its line
// feed), so that a search sees every line whole whatever the chunk size: the bytes after a
// chunk's last line feed wait at the front of the buffer for the rest of their line. A file read
// from its start that begins with a UTF-16 byte-order mark is read from after the mark as the
// UTF-8 of its characters: a lone surrogate becomes U+FFFD, a last byte that is no whole code
// unit is left out, and a code unit or surrogate pair that a read cuts waits for the next read.
class LineReader {
public:
    // When the file ends: at a read that gets less than it asked for, as a regular file does, or
    // only at one that gets nothing.
    enum class End {
        AtShortRead,
        AtEmptyRead
    };
    // Asked after each read with what it got and asked for; false ends the spans.
    using ReadCheck = std::function<bool(ssize_t got, std::size_t asked)>;

    // The buffer is the caller's, to keep between files. Reads start at readSize bytes and
    // double up to largestRead; a line longer than longestLine bytes is handed out in pieces of
    // at least that many.
    LineReader(std::vector<char>& buffer, std::size_t readSize, std::size_t largestRead, std::size_t longestLine);

    void start(int fileHandle, off_t offset, End end, ReadCheck check = {});
    // Reads the file's UTF-16 characters from after its mark.
    void startUtf16(int fileHandle, Utf16Order order, End end);

    // The next span: lines that each end with their line feed, or the file's last line, or a
    // piece of a long line. It lives until the next call, and the byte after it is readable.
    // False at the file's end, when a read failed and when the check ended the spans.
    bool next(std::string_view& span);
    bool failed() const { return readFailed; }
    std::optional<Utf16Order> utf16() const { return order; }
    // The file offset of a byte of the span; for a file read as it is, not as UTF-16.
    off_t offsetOf(const char* byte) const { return offset - static_cast<off_t>(end - (byte - buffer.data())); }

private:
    bool readMore();
    bool readUtf16();
    bool ask(char* into, std::size_t count);
    void append(std::string_view text);

    std::vector<char>& buffer;
    std::size_t firstReadSize;
    std::size_t largestRead;
    std::size_t longestLine;
    int fileHandle = -1;
    off_t offset = 0;
    End endRule = End::AtShortRead;
    ReadCheck check;
    std::size_t readSize = 0;
    ssize_t lastGot = 0;
    std::size_t end = 0;          // the bytes held in buffer
    std::size_t handedOut = 0;    // the span handed out, at its front
    std::size_t feedFreeUpTo = 0; // the buffer before this holds no line feed
    bool ended = false;
    bool readFailed = false;
    bool detectMark = false;
    std::optional<Utf16Order> order;
    std::vector<char> units; // read and not converted yet: an odd byte, a high surrogate
    std::size_t unitsKept = 0;
};
