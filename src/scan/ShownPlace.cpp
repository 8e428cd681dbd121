#include "scan/ShownPlace.h"

#include "base/ReadRetry.h"
#include "scan/HitFinder.h"
#include "scan/LineFeeds.h"
#include "scan/Utf16.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The UTF-16 code units the viewer holds for bytes of an engine's line: one a byte for
// Latin-1; else the bytes are UTF-8 (a UTF-16 file's as the engine reads it), one unit a
// character and two beyond U+FFFF.
std::uint64_t unitsOf(std::string_view bytes, ShownEncoding encoding)
{
    if (encoding == ShownEncoding::Latin1)
        return bytes.size();
    std::uint64_t units = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::optional<Utf16Order> utf16Mark(int fileHandle)
{
    char start[Utf16::MarkLength];
    const ssize_t bytesRead = readAt(fileHandle, start, sizeof start, 0);
    if (bytesRead <= 0)
        return std::nullopt;
    return Utf16::markedOrder(std::string_view(start, static_cast<std::size_t>(bytesRead)));
}

int clamped(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

// The lines of a byte file before the place's are counted in the bytes as read, a chunk at a
// time: the viewer's lines are its line feeds and its lone carriage returns.
std::optional<ShownPlace> ofBytes(int fileHandle, TextPlace place, ShownEncoding encoding)
{
    constexpr std::size_t ChunkSize = 256 * 1024;
    std::vector<char> chunk(ChunkSize + 1);
    std::uint64_t feedsLeft = place.line - 1;
    std::uint64_t shownLine = 1;
    off_t lineStart = 0;
    bool crAtChunkEnd = false;
    while (feedsLeft > 0) {
        const ssize_t bytesRead = readAt(fileHandle, chunk.data(), ChunkSize, lineStart);
        if (bytesRead <= 0)
            return std::nullopt;
        const char* const begin = chunk.data();
        const char* end = begin + bytesRead;
        if (crAtChunkEnd && *begin != '\n')
            ++shownLine;
        if (countLineFeeds(begin, end) >= feedsLeft) {
            const char* feed = begin;
            for (std::uint64_t left = feedsLeft; left > 0; --left)
                feed = static_cast<const char*>(std::memchr(feed, '\n', end - feed)) + 1;
            end = feed;
        }
        feedsLeft -= countLineFeeds(begin, end);
        shownLine += countLineFeeds(begin, end);
        for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr))) != nullptr; ++cr) {
            if (cr + 1 < end && cr[1] != '\n')
                ++shownLine;
        }
        crAtChunkEnd = end[-1] == '\r';
        lineStart += end - begin;
    }
    // The place's line up to its end, and the byte after it, which tells a lone CR.
    std::string line(place.column + place.length + 1, '\0');
    const ssize_t bytesRead = readAt(fileHandle, line.data(), line.size(), lineStart);
    if (bytesRead < 0)
        return std::nullopt;
    line.resize(static_cast<std::size_t>(bytesRead));
    const std::size_t lineEnd = std::min(line.find('\n'), line.size());
    const std::size_t markLength = lineStart == 0 && encoding == ShownEncoding::Utf8WithMark && line.starts_with(Utf8Mark)
        ? Utf8Mark.size()
        : 0;
    const std::size_t column = std::max(std::min(place.column, lineEnd), markLength);
    const std::size_t occurrenceEnd = std::min(column + place.length, lineEnd);
    std::size_t shownLineStart = markLength;
    for (std::size_t at = line.find('\r'); at < column; at = line.find('\r', at + 1)) {
        if (at + 1 < line.size() && line[at + 1] != '\n') {
            ++shownLine;
            shownLineStart = at + 1;
        }
    }
    const std::string_view text(line);
    ShownPlace shown;
    shown.line = clamped(shownLine);
    shown.column = clamped(unitsOf(text.substr(shownLineStart, column - shownLineStart), encoding));
    shown.length = clamped(unitsOf(text.substr(column, occurrenceEnd - column), encoding));
    shown.loadedBy = static_cast<std::uint64_t>(lineStart) + occurrenceEnd;
    return shown;
}

// A UTF-16 file's lines are the engine's, read as its characters' UTF-8 (LineReader): its
// columns are counted in them, and the file's bytes are two a code unit after the mark.
std::optional<ShownPlace> ofUtf16(const std::string& path, TextPlace place)
{
    constexpr ShownEncoding encoding = ShownEncoding::Utf16;
    HitFinder lines;
    lines.setSearch({}, SearchType::AnyOccurrence, LetterCase::AsStored);
    ShownPlace shown;
    std::uint64_t unitsBefore = 0; // of the lines before, with their line feeds
    bool found = false;
    lines.find(path, [&](const HitLine& line) {
        const std::string_view text = line.text;
        const bool isPlace = line.number == place.line;
        const std::size_t column = std::min(place.column, text.size());
        const std::string_view ahead = isPlace ? text.substr(0, column) : text;
        std::size_t shownLineStart = 0;
        for (std::size_t at = ahead.find('\r'); at != std::string_view::npos; at = ahead.find('\r', at + 1)) {
            if (at + 1 < text.size()) {
                ++shown.line;
                shownLineStart = at + 1;
            }
        }
        if (!isPlace) {
            ++shown.line;
            unitsBefore += unitsOf(text, encoding) + 1;
            return true;
        }
        const std::string_view occurrence = text.substr(column, std::min(place.length, text.size() - column));
        shown.column = clamped(unitsOf(ahead.substr(shownLineStart), encoding));
        shown.length = clamped(unitsOf(occurrence, encoding));
        shown.loadedBy = Utf16::MarkLength + 2 * (unitsBefore + unitsOf(text.substr(0, column + occurrence.size()), encoding));
        found = true;
        return false;
    });
    if (!found)
        return std::nullopt;
    return shown;
}

} // namespace

std::optional<ShownPlace> ShownPlace::of(const std::string& path, TextPlace place, ShownEncoding encoding)
{
    const int fileHandle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fileHandle < 0)
        return std::nullopt;
    const bool utf16 = utf16Mark(fileHandle).has_value();
    std::optional<ShownPlace> shown;
    if (utf16 != (encoding == ShownEncoding::Utf16) || place.line == 0)
        shown = std::nullopt;
    else if (utf16)
        shown = ofUtf16(path, place);
    else
        shown = ofBytes(fileHandle, place, encoding);
    close(fileHandle);
    return shown;
}
