#include "scan/Utf16Search.h"

#include "base/Ascii.h"
#include "base/ReadRetry.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

constexpr char16_t foldedUnit(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}

constexpr bool isWordUnit(char16_t unit)
{
    return unit < 0x80 && isWordChar(static_cast<unsigned char>(unit));
}

// The code units of UTF-8 text; text that is not UTF-8 stands for one unit per byte.
std::u16string unitsOf(std::string_view text)
{
    std::u16string units;
    if (!isValidUtf8(text)) {
        for (const char byte : text)
            units += char16_t(static_cast<unsigned char>(byte));
        return units;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2
            : lead < 0xF0                                        ? 3
                                                                 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (c >= 0x10000) {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += char16_t(c);
        }
        i += length;
    }
    return units;
}

} // namespace

Utf16Search::Utf16Search(std::size_t chunkSize)
    : chunkSize(std::max<std::size_t>(chunkSize, 2))
{
}

void Utf16Search::setSearch(std::string_view typed, SearchType type, LetterCase letterCase)
{
    searchType = type;
    matchCase = letterCase == LetterCase::AsStored;
    text = unitsOf(typed);
    if (!matchCase)
        std::transform(text.begin(), text.end(), text.begin(), foldedUnit);
}

// Every unit before the start of the units is behind the file's mark or judged already, so a
// start at index 0 is the start of the text, and later starts have their unit before them.
bool Utf16Search::isAccepted(std::size_t start, bool hasFollowingUnit) const
{
    const auto boundedBefore = [&] { return start == 0 || !isWordUnit(units[start - 1]); };
    const auto boundedAfter = [&] { return !hasFollowingUnit || !isWordUnit(units[start + text.size()]); };
    return passesBounds(searchType, boundedBefore, boundedAfter);
}

bool Utf16Search::containsText(int fileHandle, Utf16Order order, const std::function<bool()>& keepGoing)
{
    if (text.empty())
        return true;
    const auto mayGoOn = [&] { return !keepGoing || keepGoing(); };
    const std::size_t length = text.size();
    bytes.resize(chunkSize + 1);
    units.clear();
    std::size_t leftOver = 0; // a byte of a code unit that the read before cut
    std::size_t scanFrom = 0;
    for (off_t offset = Utf16::MarkLength;;) {
        const ssize_t bytesRead = readAt(fileHandle, bytes.data() + leftOver, chunkSize, offset);
        if (bytesRead < 0)
            return false;
        offset += bytesRead;
        const bool endOfFile = static_cast<std::size_t>(bytesRead) != chunkSize;
        const std::size_t available = leftOver + static_cast<std::size_t>(bytesRead);
        const std::size_t whole = available / 2;
        for (std::size_t i = 0; i < whole; ++i) {
            const char16_t unit = Utf16::unitAt(bytes.data() + 2 * i, order);
            units += matchCase ? unit : foldedUnit(unit);
        }
        leftOver = available % 2;
        if (leftOver != 0)
            bytes[0] = bytes[available - 1];
        // A start is judged once the unit after its occurrence is in, or the file has ended.
        const std::size_t needed = length + (endOfFile ? 0 : 1);
        const std::size_t judgedEnd = units.size() >= needed ? units.size() - needed + 1 : 0;
        const std::u16string_view searched(units);
        for (std::size_t start = searched.find(text, scanFrom); start < judgedEnd;
             start = searched.find(text, start + 1)) {
            if (isAccepted(start, start + length < units.size()))
                return true;
            if (!mayGoOn())
                return false;
        }
        if (endOfFile || !mayGoOn())
            return false;
        // Keep the units not judged yet and the one before them.
        const std::size_t kept = std::max<std::size_t>(judgedEnd, 1) - 1;
        units.erase(0, kept);
        scanFrom = std::max(scanFrom, judgedEnd) - kept;
    }
}
