/*
 * Tests text for UTF-8 or ASCII and converts between Latin-1 and UTF-8, appending to the caller's
 * string.
 */
#include "base/Utf8.h"

bool isValidUtf8(std::string_view text)
{
    return isValidUtf8(text, [](char32_t) { return true; });
}

void appendLatin1AsUtf8(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // The top two bits go into the lead byte and the low six into the continuation byte:
            // E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool appendUtf8AsLatin1(std::string& out, std::string_view utf8)
{
    const std::size_t kept = out.size();
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            out.push_back(utf8[at]);
        } else if ((lead == 0xC2 || lead == 0xC3) && at + 1 < utf8.size()) {
            // C2 and C3 lead exactly U+0080 to U+00FF; C3 A9 gives C0 | 29, which is E9. The
            // second byte is consumed here without a check, so the input must already be valid
            // UTF-8.
            out.push_back(static_cast<char>((lead & 0x03) << 6 | (static_cast<unsigned char>(utf8[++at]) & 0x3F)));
        } else {
            out.resize(kept);
            return false;
        }
    }
    return true;
}
