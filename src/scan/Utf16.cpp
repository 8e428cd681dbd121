/*
 * Recognizes a byte-order mark and converts code units to UTF-8 one character at a time, joining
 * surrogate pairs on the way.
 */
#include "scan/Utf16.h"

namespace {

// Doesn't look for surrogates, so the caller must replace lone ones first. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::optional<Utf16Order> Utf16::markedOrder(std::string_view firstBytes)
{
    if (firstBytes.starts_with("\xFF\xFE"))
        return Utf16Order::LittleEndian;
    if (firstBytes.starts_with("\xFE\xFF"))
        return Utf16Order::BigEndian;
    return std::nullopt;
}

std::string Utf16::toUtf8(std::string_view units, Utf16Order order)
{
    std::string out;
    // Enough for ASCII, which halves in size; other text can take three bytes a unit, and the
    // string then grows.
    out.reserve(units.size());
    const std::size_t count = units.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(units.data() + 2 * i, order);
        if (Utf16::isHighSurrogate(unit) && i + 1 < count) {
            const char16_t next = unitAt(units.data() + 2 * (i + 1), order);
            if (Utf16::isLowSurrogate(next)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00));
                ++i;
                continue;
            }
        }
        // After a high surrogate without its partner, the next unit is still judged on its own.
        appendUtf8(out, Utf16::isHighSurrogate(unit) || Utf16::isLowSurrogate(unit) ? 0xFFFD : char32_t(unit));
    }
    return out;
}
