#include "engine/ShownPlace.h"

#include "engine/HitFinder.h"
#include "engine/ReadRetry.h"
#include "engine/Utf16.h"

#include <algorithm>
#include <limits>
#include <string_view>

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

bool startsWithUtf16Mark(const std::string& path)
{
    const int fileHandle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fileHandle < 0)
        return false;
    char start[Utf16::MarkLength];
    const ssize_t bytesRead = readAt(fileHandle, start, sizeof start, 0);
    close(fileHandle);
    return bytesRead > 0 && Utf16::markedOrder(std::string_view(start, static_cast<std::size_t>(bytesRead)));
}

int clamped(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

// A carriage return inside an engine's line is a lone one, a line end for the viewer; the one
// that ends the line's text belongs to its CR LF.
std::optional<ShownPlace> ShownPlace::of(const std::string& path, TextPlace place, ShownEncoding encoding)
{
    if (startsWithUtf16Mark(path) != (encoding == ShownEncoding::Utf16))
        return std::nullopt;
    HitFinder lines;
    lines.setSearch({}, SearchType::AnyOccurrence, LetterCase::AsStored);
    ShownPlace shown;
    std::uint64_t before = 0; // the lines before, with their line feeds: bytes, or a UTF-16 file's units
    bool found = false;
    lines.find(path, [&](const HitLine& line) {
        std::string_view text = line.text;
        std::size_t markLength = 0;
        if (line.number == 1 && encoding == ShownEncoding::Utf8WithMark && text.starts_with(Utf8Mark))
            markLength = Utf8Mark.size();
        const bool isPlace = line.number == place.line;
        const std::size_t column = std::max(std::min(place.column, text.size()), markLength);
        const std::string_view ahead = isPlace ? text.substr(0, column) : text;
        std::size_t shownLineStart = markLength;
        for (std::size_t at = ahead.find('\r'); at != std::string_view::npos; at = ahead.find('\r', at + 1)) {
            if (at + 1 < text.size()) {
                ++shown.line;
                shownLineStart = at + 1;
            }
        }
        if (!isPlace) {
            ++shown.line;
            before += (encoding == ShownEncoding::Utf16 ? unitsOf(text, encoding) : text.size()) + 1;
            return true;
        }
        const std::string_view occurrence = text.substr(column, std::min(place.length, text.size() - column));
        shown.column = clamped(unitsOf(ahead.substr(shownLineStart), encoding));
        shown.length = clamped(unitsOf(occurrence, encoding));
        const std::string_view toEnd = text.substr(0, column + occurrence.size());
        shown.loadedBy = encoding == ShownEncoding::Utf16
            ? Utf16::MarkLength + 2 * (before + unitsOf(toEnd, encoding))
            : before + toEnd.size();
        found = true;
        return false;
    });
    if (!found)
        return std::nullopt;
    return shown;
}
