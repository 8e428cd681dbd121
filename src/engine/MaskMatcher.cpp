#include "engine/MaskMatcher.h"

#include "engine/Ascii.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

bool equalFolded(std::string_view folded, std::string_view text)
{
    return folded.size() == text.size()
        && std::equal(folded.begin(), folded.end(), text.begin(),
            [](char maskByte, char textByte) { return maskByte == asciiLower(textByte); });
}

// The bytes a lead byte announces, itself included; any other byte stands alone.
std::size_t announcedLength(char byte)
{
    const auto lead = static_cast<unsigned char>(byte);
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xC0 && lead <= 0xDF)
        return 2;
    return 1;
}

// Bytes in the character that starts at position: a lead byte with the continuation bytes it
// announces; a byte that leads nothing valid is a character of its own, so any byte string
// splits into characters.
std::size_t characterLength(std::string_view text, std::size_t position)
{
    const std::size_t expected = announcedLength(text[position]);
    std::size_t length = 1;
    while (length < expected && position + length < text.size()
        && isContinuationByte(text[position + length]))
        ++length;
    return length;
}

// True when the text is whole UTF-8 sequences only: no lead byte short of what it announces and
// no continuation byte of its own.
bool isWholeCharacters(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (isContinuationByte(text[at]) || length != announcedLength(text[at]))
            return false;
        at += length;
    }
    return true;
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
    Folded.resize(mask.size());
    std::transform(mask.begin(), mask.end(), Folded.begin(), asciiLower);
    if (Folded == "*.*" || Folded.find_first_not_of('*') == std::string::npos) {
        Kind = Shape::Everything;
    } else if (!hasWildcard(Folded)) {
        Kind = Shape::Literal;
    } else if (Folded.front() == '*' && !hasWildcard(std::string_view(Folded).substr(1))
        && !isContinuationByte(Folded[1])) {
        // The star takes whole characters, so a suffix that starts with a continuation byte
        // need not start where a character does: that one is left to the general match.
        Folded.erase(0, 1);
        Kind = Shape::Suffix;
    } else {
        Kind = isWholeCharacters(Folded) ? Shape::Pattern : Shape::StrayBytes;
    }
}

bool MaskMatcher::matches(std::string_view name) const
{
    switch (Kind) {
    case Shape::Nothing:
        return false;
    case Shape::Everything:
        return true;
    case Shape::Literal:
        return equalFolded(Folded, name);
    case Shape::Suffix:
        return name.size() >= Folded.size()
            && equalFolded(Folded, name.substr(name.size() - Folded.size()));
    case Shape::Pattern:
        return matchesPattern(name);
    case Shape::StrayBytes:
        return matchesStrayBytes(name);
    }
    return false;
}

// Greedy matching with one resumption point: on a mismatch the latest "*" takes one more
// character and the rest is tried again. Earlier stars never need to move, as every piece of a
// mask of whole characters starts and ends where a character of the name does, whichever star
// took the bytes before it.
bool MaskMatcher::matchesPattern(std::string_view name) const
{
    const std::string_view mask = Folded;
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
            nameAt += characterLength(name, nameAt);
            continue;
        }
        if (maskAt < mask.size() && mask[maskAt] == asciiLower(name[nameAt])) {
            ++maskAt;
            ++nameAt;
            continue;
        }
        if (starMaskAt == std::string_view::npos)
            return false;
        starNameAt += characterLength(name, starNameAt);
        maskAt = starMaskAt;
        nameAt = starNameAt;
    }
    while (maskAt < mask.size() && mask[maskAt] == '*')
        ++maskAt;
    return maskAt == mask.size();
}

// A stray byte of the mask can match inside a character of the name, after which a star steps
// through other places than from the character's start, so every way is tried: reached[n] tells
// whether the mask up to here can take the first n bytes of the name.
bool MaskMatcher::matchesStrayBytes(std::string_view name) const
{
    std::vector<char> reached(name.size() + 1, false);
    reached[0] = true;
    for (const char maskByte : Folded) {
        std::vector<char> next(name.size() + 1, false);
        for (std::size_t n = 0; n <= name.size(); ++n) {
            if (!reached[n])
                continue;
            if (maskByte == '*') {
                next[n] = true;
                if (n < name.size())
                    reached[n + characterLength(name, n)] = true;
            } else if (n < name.size() && maskByte == '?') {
                next[n + characterLength(name, n)] = true;
            } else if (n < name.size() && maskByte == asciiLower(name[n])) {
                next[n + 1] = true;
            }
        }
        reached = std::move(next);
    }
    return reached[name.size()];
}

bool maskMatches(std::string_view mask, std::string_view name)
{
    return MaskMatcher(mask).matches(name);
}
