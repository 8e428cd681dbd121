/*
 * Fills the caller's buffer by positioned reads and cuts it after the last line feed held. A call
 * to next first drops the span given out before, then reads until it has a span to give. Both
 * kinds of read go through ask, which moves the offset and decides whether the file has ended;
 * UTF-16 bytes pass through a second buffer on their way. One of the start methods must come
 * before next.
 */
#include "scan/LineReader.h"

#include "base/ReadRetry.h"

#include <algorithm>
#include <cstring>
#include <string>

LineReader::LineReader(std::vector<char>& buffer, std::size_t readSize, std::size_t largestRead,
    std::size_t longestLine)
    : buffer(buffer)
    , firstReadSize(std::max<std::size_t>(readSize, 2))
    , largestRead(std::max(firstReadSize, largestRead))
    , longestLine(std::max<std::size_t>(longestLine, 1))
{
}

void LineReader::start(int handle, off_t from, End endAt, ReadCheck readCheck)
{
    fileHandle = handle;
    offset = from;
    endRule = endAt;
    check = std::move(readCheck);
    readSize = firstReadSize;
    // Only the counts are reset; the buffers keep their size for the next file.
    end = handedOut = feedFreeUpTo = unitsKept = 0;
    ended = readFailed = false;
    detectMark = from == 0;
    order.reset();
}

void LineReader::startUtf16(int handle, Utf16Order unitOrder, End endAt)
{
    start(handle, Utf16::MarkLength, endAt);
    order = unitOrder;
}

bool LineReader::next(std::string_view& span)
{
    // The unfinished line moves to the front here and not when the span is given out, since the
    // caller still reads that span.
    if (handedOut > 0) {
        std::memmove(buffer.data(), buffer.data() + handedOut, end - handedOut);
        end -= handedOut;
        feedFreeUpTo -= handedOut;
        handedOut = 0;
    }
    for (;;) {
        // Only bytes added since the last look are searched, so a line gathered over many reads
        // isn't scanned again from its start.
        const void* lastFeed
            = end == feedFreeUpTo ? nullptr : memrchr(buffer.data() + feedFreeUpTo, '\n', end - feedFreeUpTo);
        feedFreeUpTo = end;
        if (lastFeed != nullptr)
            handedOut = static_cast<const char*>(lastFeed) - buffer.data() + 1;
        else if ((ended && end > 0) || end >= longestLine)
            handedOut = end;
        if (handedOut > 0) {
            span = std::string_view(buffer.data(), handedOut);
            return true;
        }
        // A read may add nothing, as when it brings half a code unit, so the loop goes round
        // again.
        if (ended || !readMore())
            return false;
    }
}

bool LineReader::ask(char* into, std::size_t count)
{
    lastGot = readAt(fileHandle, into, count, offset);
    // The check sees a failed read too; if it says no, failed() stays false.
    if (check && !check(lastGot, count))
        return false;
    if (lastGot < 0) {
        readFailed = true;
        return false;
    }
    offset += lastGot;
    ended = endRule == End::AtShortRead ? static_cast<std::size_t>(lastGot) < count : lastGot == 0;
    return true;
}

bool LineReader::readMore()
{
    if (order)
        return readUtf16();
    if (buffer.size() < end + readSize + 1)
        buffer.resize(std::max(end + readSize + 1, 2 * buffer.size()));
    if (!ask(buffer.data() + end, readSize))
        return false;
    const std::string_view got(buffer.data() + end, static_cast<std::size_t>(lastGot));
    if (detectMark) {
        detectMark = false;
        // The bytes just read are dropped by leaving end as it is, and the text is read again from
        // after the mark. A short first read may have set ended, so that is taken back.
        if ((order = Utf16::markedOrder(got))) {
            offset = Utf16::MarkLength;
            ended = false;
            return readUtf16();
        }
    }
    end += got.size();
    buffer[end] = '\0';
    readSize = std::min(2 * readSize, largestRead);
    return true;
}

// Converts what was read up to a cut code unit or a high surrogate whose partner may follow.
bool LineReader::readUtf16()
{
    units.resize(unitsKept + readSize);
    if (!ask(units.data() + unitsKept, readSize))
        return false;
    const std::size_t available = unitsKept + static_cast<std::size_t>(lastGot);
    std::size_t converted = available;
    // With 7 bytes available, 6 are whole units; if the last of these is a high surrogate, 4 are
    // converted and 3 wait. At the file's end nothing waits.
    if (!ended) {
        converted -= available % 2;
        if (converted >= 2 && Utf16::isHighSurrogate(Utf16::unitAt(units.data() + converted - 2, *order)))
            converted -= 2;
    }
    append(Utf16::toUtf8(std::string_view(units.data(), converted), *order));
    unitsKept = available - converted;
    std::memmove(units.data(), units.data() + converted, unitsKept);
    return true;
}

void LineReader::append(std::string_view text)
{
    // The extra byte is for the zero that keeps the byte after a span readable.
    if (buffer.size() < end + text.size() + 1)
        buffer.resize(std::max(end + text.size() + 1, 2 * buffer.size()));
    std::memcpy(buffer.data() + end, text.data(), text.size());
    end += text.size();
    buffer[end] = '\0';
}
