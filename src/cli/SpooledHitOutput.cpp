/*
 * Writes the hits of a list of files in list order, mixing bytes copied from the spool with files
 * searched again. run() looks up each file first and sends the ones the spool lacks through a
 * HitRun, whose callbacks hits() and fileDone() come back to this object. Each callback first
 * copies the spooled files that stand before the reported one, so next moves only forward through
 * the list. Copies pass from a cached window of the spool into one gathering buffer, which has to
 * be emptied before foundAgain writes.
 */
#include "cli/SpooledHitOutput.h"

#include "base/ReadRetry.h"
#include "run/HitRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

SpooledHitOutput::SpooledHitOutput(const HitSpool& spool, std::FILE* output, HitOutput& foundAgain, bool groups)
    : spool(spool)
    , output(output)
    , foundAgain(foundAgain)
    , groups(groups)
{
}

// Meant for one call per object, as listed, missing, next and the hit count are not reset.
std::uint64_t SpooledHitOutput::run(const SearchRequest& request, const std::deque<std::string_view>& names)
{
    listed.reserve(names.size());
    for (std::size_t file = 0; file < names.size(); ++file) {
        listed.push_back(spool.find(names[file]));
        if (!listed.back())
            missing.push_back(file);
    }
    HitRun again;
    // The run numbers its files by their place in missing. With files 1 and 3 of the list missing,
    // its file 1 is list file 3.
    const std::uint64_t found = again.run(
        request, missing.size(),
        [this, &names](std::size_t file) { return names[missing[file]]; }, *this);
    // Spooled files after the last missing one get no callback to trigger their copy, so they are
    // copied here.
    copyUpTo(names.size());
    writeGathered();
    return found + copiedHits;
}

void SpooledHitOutput::hits(std::size_t file, const HitBlock& block)
{
    // Relies on the run reporting its files in ascending order.
    copyUpTo(missing[file]);
    writeGathered();
    foundAgain.hits(missing[file], block);
}

void SpooledHitOutput::fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result)
{
    copyUpTo(missing[file]);
    writeGathered();
    foundAgain.fileDone(missing[file], hits, result);
    // Steps over the missing file, whose entry in listed is empty and must not be reached by
    // copyUpTo().
    next = missing[file] + 1;
}

// Each file's bytes in the spool start with the "--" a file before it would need.
void SpooledHitOutput::copyUpTo(std::size_t file)
{
    for (; next < file; ++next) {
        const HitSpool::Spooled& spooled = *listed[next];
        for (std::size_t i = 0; i < spooled.segmentCount; ++i) {
            HitSpool::Segment segment = spooled.segments[i];
            // Nothing stands before the first output, so its leading separator is skipped.
            if (groups && !foundAgain.hasWritten()) {
                segment.offset += static_cast<off_t>(HitFormat::GroupSeparator.size());
                segment.length -= HitFormat::GroupSeparator.size();
            }
            foundAgain.wroteElsewhere();
            copy(segment);
        }
        copiedHits += spooled.hits;
    }
}

void SpooledHitOutput::copy(HitSpool::Segment segment)
{
    if (!gathered)
        gathered = std::make_unique<char[]>(WriteSize);
    while (segment.length > 0) {
        const Window& window = windowAt(segment.offset);
        const auto from = static_cast<std::size_t>(segment.offset - window.start);
        // A piece ends with the segment, the window or the buffer. 1000 bytes at offset 65000 give
        // 536 from the first window, then 464 from the next.
        const std::size_t length = std::min({segment.length, window.length - from, WriteSize - gatheredLength});
        std::memcpy(gathered.get() + gatheredLength, window.bytes.get() + from, length);
        gatheredLength += length;
        segment.offset += static_cast<off_t>(length);
        segment.length -= length;
        if (gatheredLength == WriteSize)
            writeGathered();
    }
}

// The window that holds the byte at offset, read when none does in place of the one used least
// lately.
const SpooledHitOutput::Window& SpooledHitOutput::windowAt(off_t offset)
{
    // Windows start at multiples of WindowSize: offset 70000 lies in the one at 65536.
    const off_t start = offset - offset % static_cast<off_t>(WindowSize);
    Window* oldest = &windows[0];
    for (Window& window : windows) {
        // A window read at the end of the file may be short, so a matching start alone is not
        // enough.
        if (window.start == start && offset < window.start + static_cast<off_t>(window.length)) {
            window.lastUse = ++uses;
            return window;
        }
        if (window.lastUse < oldest->lastUse)
            oldest = &window;
    }
    if (!oldest->bytes)
        oldest->bytes = std::make_unique<char[]>(WindowSize);
    const ssize_t bytesRead = readAt(spool.spoolFile(), oldest->bytes.get(), WindowSize, start);
    if (bytesRead <= offset - start) {
        // The read may have overwritten the old bytes, so the window must not match again.
        oldest->start = -1;
        throw std::system_error(bytesRead < 0 ? errno : EIO, std::generic_category(), "Unable to read the spooled hits");
    }
    oldest->start = start;
    oldest->length = static_cast<std::size_t>(bytesRead);
    oldest->lastUse = ++uses;
    return *oldest;
}

void SpooledHitOutput::writeGathered()
{
    if (gatheredLength == 0)
        return;
    std::fwrite(gathered.get(), 1, gatheredLength, output);
    gatheredLength = 0;
}
