#include "match/MaskMatcher.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cstddef>

namespace {

bool equalFolded(std::string_view folded, std::string_view text)
{
    return folded.size() == text.size()
        && std::equal(folded.begin(), folded.end(), text.begin(),
            [](char maskByte, char textByte) { return maskByte == asciiLower(textByte); });
}

// Bytes in the character that starts at position: a lead byte with the continuation bytes it
// announces; a byte that leads nothing valid is a character of its own, so any byte string
// splits into characters.
std::size_t characterLength(std::string_view text, std::size_t position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t expected = 1;
    if (lead >= 0xF0 && lead <= 0xF7)
        expected = 4;
    else if (lead >= 0xE0)
        expected = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC0)
        expected = 2;
    std::size_t length = 1;
    while (length < expected && position + length < text.size()
        && isContinuationByte(text[position + length]))
        ++length;
    return length;
}

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace

MaskMatcher::MaskMatcher(std::string_view mask)
{
    if (mask.empty())
        return;
    bytewise = !isValidUtf8(mask);
    folded.resize(mask.size());
    std::transform(mask.begin(), mask.end(), folded.begin(), asciiLower);
    if (folded == "*.*" || folded.find_first_not_of('*') == std::string::npos) {
        kind = Shape::Everything;
    } else if (!hasWildcard(folded)) {
        kind = Shape::Literal;
    } else if (folded.front() == '*' && !hasWildcard(std::string_view(folded).substr(1))) {
        folded.erase(0, 1);
        kind = Shape::Suffix;
    } else {
        kind = Shape::Pattern;
    }
}

bool MaskMatcher::matches(std::string_view name) const
{
    switch (kind) {
    case Shape::Nothing:
        return false;
    case Shape::Everything:
        return true;
    case Shape::Literal:
        return equalFolded(folded, name);
    case Shape::Suffix:
        return name.size() >= folded.size()
            && equalFolded(folded, name.substr(name.size() - folded.size()));
    case Shape::Pattern:
        return matchesPattern(name);
    }
    return false;
}

// Greedy matching with one resumption point: on a mismatch the latest "*" takes one more
// character and the rest is tried again. Earlier stars never need to move, so this is exact:
// for a valid mask every literal begins on a character of the name, and a bytewise one has
// nothing but bytes.
bool MaskMatcher::matchesPattern(std::string_view name) const
{
    const auto step = [&](std::size_t at) { return bytewise ? 1 : characterLength(name, at); };
    const std::string_view mask = folded;
    std::size_t maskAt = 0;
    std::size_t nameAt = 0;
    std::size_t starMaskAt = std::string_view::npos;
    std::size_t starNameAt = 0;
    while (nameAt < name.size()) {
        if (maskAt < mask.size() && mask[maskAt] == '*') {
            starMaskAt = ++maskAt;
            starNameAt = nameAt;
            continue;
        }
        if (maskAt < mask.size() && mask[maskAt] == '?') {
            ++maskAt;
            nameAt += step(nameAt);
            continue;
        }
        if (maskAt < mask.size() && mask[maskAt] == asciiLower(name[nameAt])) {
            ++maskAt;
            ++nameAt;
            continue;
        }
        if (starMaskAt == std::string_view::npos)
            return false;
        starNameAt += step(starNameAt);
        maskAt = starMaskAt;
        nameAt = starNameAt;
    }
    while (maskAt < mask.size() && mask[maskAt] == '*')
        ++maskAt;
    return maskAt == mask.size();
}
