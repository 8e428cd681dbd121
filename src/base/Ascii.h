#pragma once

#include <algorithm>
#include <string_view>

// The program's byte rules, the same for file names, file contents and the settings file: only
// the ASCII letters have a letter case, only ASCII letters and digits make up words, and a
// UTF-8 continuation byte belongs to the character before it. No locale is consulted.

constexpr bool isWordChar(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Written as one unsigned comparison so that loops over whole buffers turn into vector code.
constexpr char asciiUpper(char c)
{
    return static_cast<unsigned char>(c - 'a') < 26 ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr char asciiLower(char c)
{
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool equalsIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size()
        && std::equal(left.begin(), left.end(), right.begin(),
            [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

constexpr bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
