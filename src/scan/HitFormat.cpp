/*
 * Appends one finished line to the caller's string in place, leaving what it already holds.
 */
#include "scan/HitFormat.h"

#include <charconv>

void HitFormat::append(std::string& out, std::string_view path, std::uint64_t number, std::string_view text,
    bool isContext, bool separated) const
{
    if (groups && separated)
        out.append(GroupSeparator);
    const char separator = isContext ? '-' : ':';
    // A 64-bit number has at most 20 digits, so to_chars always has room.
    char digits[24];
    char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(path);
    out += zeroAfterPath ? '\0' : separator;
    out.append(digits, digitsEnd);
    out += separator;
    out.append(text);
    out += '\n';
}
