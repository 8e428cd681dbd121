/*
 * Counts characters as the bytes that do not continue a UTF-8 sequence, to measure a text or find
 * where to cut it.
 */
#include "base/TextLimit.h"

#include "base/Ascii.h"

std::size_t characterPrefixSize(std::string_view text, std::size_t characters)
{
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuationByte(text[i]))
            continue;
        // Checked only at the next lead byte, so C3 A9 41 with a limit of 1 gives 2.
        if (counted == characters)
            return i;
        ++counted;
    }
    return text.size();
}

std::size_t characterCount(std::string_view text)
{
    std::size_t counted = 0;
    for (const char byte : text)
        counted += !isContinuationByte(byte);
    return counted;
}

std::string cutText(std::string_view text, std::size_t maxCharacters)
{
    return std::string(text.substr(0, characterPrefixSize(text, maxCharacters)));
}
