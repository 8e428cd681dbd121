#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A file is UTF-16 when its first two bytes are a UTF-16 byte-order mark; the search, the
// viewer and the printed contents all go by that rule (the viewer also when the user reopens a
// file in UTF-16).
enum class Utf16Order {
    LittleEndian,
    BigEndian
};

class Utf16 {
public:
    static constexpr std::size_t MarkLength = 2;

    // The order the bytes' mark gives, or nothing when they do not start with one.
    static std::optional<Utf16Order> markedOrder(std::string_view firstBytes);
    static char16_t unitAt(const char* bytes, Utf16Order order)
    {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        return static_cast<char16_t>(order == Utf16Order::BigEndian ? first << 8 | second : second << 8 | first);
    }
    static constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
    // The code units as UTF-8; a lone surrogate becomes U+FFFD, and a last byte that is no
    // whole code unit is left out.
    static std::string toUtf8(std::string_view units, Utf16Order order);
};
