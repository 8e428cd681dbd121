/*
 * Streams a UTF-16 file as UTF-8 spans. Each call of next() first drops the span handed out
 * before, then reads and converts until the text holds a line feed, reaches the length limit or
 * the file ends. Bytes that cannot be converted yet stay at the front of the buffer for the next
 * read.
 */
#include "engine/Utf16Lines.h"

#include "engine/ReadRetry.h"

#include <algorithm>
#include <cstring>

Utf16Lines::Utf16Lines(int fileHandle, Utf16Order order, std::size_t readSize, std::size_t longestLine)
    : fileHandle(fileHandle)
    , order(order)
    , readSize(std::max<std::size_t>(readSize, 2))
    , longestLine(std::max<std::size_t>(longestLine, 1))
{
}

bool Utf16Lines::next(std::string_view& span)
{
    text.erase(0, handedOut);
    feedFreeUpTo -= handedOut;
    handedOut = 0;
    for (;;) {
        // Only text added since the last search is looked at, so a long line is not scanned again
        // after each read.
        const void* lastFeed = text.size() == feedFreeUpTo
            ? nullptr
            : memrchr(text.data() + feedFreeUpTo, '\n', text.size() - feedFreeUpTo);
        feedFreeUpTo = text.size();
        if (lastFeed != nullptr)
            handedOut = static_cast<const char*>(lastFeed) - text.data() + 1;
        else if ((ended && !text.empty()) || text.size() >= longestLine)
            handedOut = text.size();
        if (handedOut > 0) {
            span = std::string_view(text.data(), handedOut);
            return true;
        }
        if (ended || !readMore())
            return false;
    }
}

// Converts what was read up to a cut code unit or a high surrogate whose partner may follow.
bool Utf16Lines::readMore()
{
    units.resize(unitsKept + readSize);
    const ssize_t bytesRead = readAt(fileHandle, units.data() + unitsKept, readSize, offset);
    if (bytesRead < 0) {
        readFailed = true;
        return false;
    }
    offset += bytesRead;
    // Only an empty read is the end; a short one is followed by another.
    ended = bytesRead == 0;
    const std::size_t available = unitsKept + static_cast<std::size_t>(bytesRead);
    std::size_t converted = available;
    // At the end no partner can follow, so what was kept is converted as it is.
    if (!ended) {
        converted -= available % 2;
        if (converted >= 2 && Utf16::isHighSurrogate(Utf16::unitAt(units.data() + converted - 2, order)))
            converted -= 2;
    }
    text += Utf16::toUtf8(std::string_view(units.data(), converted), order);
    unitsKept = available - converted;
    // At most three bytes remain: a high surrogate and half a unit.
    std::memmove(units.data(), units.data() + converted, unitsKept);
    return true;
}
