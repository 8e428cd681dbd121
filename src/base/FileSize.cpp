/*
 * Reads a size by turning its suffix into a shift, and words the message for a text that is no
 * size.
 */
#include "base/FileSize.h"

#include <charconv>
#include <limits>

std::optional<std::uint64_t> parseFileSize(std::string_view text)
{
    if (text.empty())
        return 0;
    unsigned shift = 0;
    switch (text.back()) {
    case 'K':
    case 'k':
        shift = 10;
        break;
    case 'M':
    case 'm':
        shift = 20;
        break;
    case 'G':
    case 'g':
        shift = 30;
        break;
    default:
        break;
    }
    if (shift != 0)
        text.remove_suffix(1);
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A bare "K" is empty by now, and "12x" stops before its end; both are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Checked before shifting, which would silently lose high bits: 17179869183G passes,
    // 17179869184G would be 2^64.
    if (count > (std::numeric_limits<std::uint64_t>::max() >> shift))
        return std::nullopt;
    return count << shift;
}

std::string invalidFileSizeMessage(std::string_view text)
{
    return "invalid size '" + std::string(text) + "' (expected digits, optionally followed by K, M or G)";
}
