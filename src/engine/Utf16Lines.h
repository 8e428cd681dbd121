#pragma once

#include "engine/Utf16.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Reads an open UTF-16 file from after its mark as the UTF-8 of its characters, in spans of
// whole lines (ended by the code unit U+000A), so that the hits and the regular-expression
// search can treat it as they treat a UTF-8 file. A lone surrogate becomes U+FFFD and a last
// byte that is no whole code unit is left out, as the viewer shows the file; a code unit or a
// surrogate pair that a read cuts waits for the next read.
class Utf16Lines {
public:
    // readSize is the most one read asks for; a line longer than longestLine bytes of UTF-8 is
    // handed out in pieces of at least that many.
    Utf16Lines(int fileHandle, Utf16Order order, std::size_t readSize, std::size_t longestLine);

    // The next span: lines that each end with their line feed, or the file's last line, or a
    // piece of a long line. It lives until the next call. False at the file's end, and when a
    // read failed.
    bool next(std::string_view& span);
    bool failed() const { return readFailed; }

private:
    bool readMore();

    int fileHandle;
    Utf16Order order;
    std::size_t readSize;
    std::size_t longestLine;
    off_t offset = Utf16::MarkLength;
    std::vector<char> units;  // read and not converted yet: an odd byte, a high surrogate
    std::size_t unitsKept = 0;
    std::string text;         // converted; its first handedOut bytes are the span handed out
    std::size_t handedOut = 0;
    std::size_t feedFreeUpTo = 0; // text before this holds no line feed
    bool ended = false;
    bool readFailed = false;
};
