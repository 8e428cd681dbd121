/*
 * Orders results by their bytes with A-Z folded to a-z, the shorter first when it is a prefix of
 * the other.
 */
#include "engine/ResultOrder.h"

#include <algorithm>

namespace {

unsigned char foldAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
}

} // namespace

bool resultPrecedes(std::string_view left, std::string_view right)
{
    const auto [leftEnd, rightEnd] = std::mismatch(left.begin(), left.end(), right.begin(),
        right.end(), [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    if (leftEnd == left.end() || rightEnd == right.end()) {
        if (left.size() != right.size())
            return left.size() < right.size();
        // Equal but for case: raw bytes decide, so "A" precedes "a" and only identical texts tie.
        return left < right;
    }
    return foldAscii(*leftEnd) < foldAscii(*rightEnd);
}
