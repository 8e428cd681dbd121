#pragma once

#include "base/Ascii.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Names, masks and
// files that fail it are taken byte by byte (or as Latin-1) wherever text is shown or matched.
bool isValidUtf8(std::string_view text);
// The same, asking accept(c) for each character beyond ASCII: false as soon as it says no.
template <typename Accept> bool isValidUtf8(std::string_view text, Accept accept);

bool isAscii(std::string_view text);

// Each byte as the character of the same number.
void appendLatin1AsUtf8(std::string& out, std::string_view bytes);
// Valid UTF-8 as Latin-1, one byte a character; false, with out as it was, when a character is
// beyond U+00FF.
bool appendUtf8AsLatin1(std::string& out, std::string_view utf8);

template <typename Accept> bool isValidUtf8(std::string_view text, Accept accept)
{
    for (std::size_t at = 0; at < text.size();) {
        // Eight ASCII bytes at a time: most text files are mostly ASCII.
        std::uint64_t word = 0;
        while (text.size() - at >= 8 && (std::memcpy(&word, text.data() + at, 8), (word & 0x8080808080808080u) == 0))
            at += 8;
        if (at == text.size())
            break;
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - at < length)
            return false;
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (second < low || second > high)
            return false;
        char32_t c = (lead & (0x7F >> length)) << 6 | (second & 0x3F);
        for (std::size_t next = at + 2; next < at + length; ++next) {
            if (!isContinuationByte(text[next]))
                return false;
            c = c << 6 | (static_cast<unsigned char>(text[next]) & 0x3F);
        }
        if (!accept(c))
            return false;
        at += length;
    }
    return true;
}
