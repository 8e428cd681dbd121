/*
 * Cuts UTF-8 text to a number of characters.
 */
#include "engine/TextLimit.h"

#include "engine/Ascii.h"

std::string cutText(std::string_view text, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuationByte(text[i]))
            continue;
        // Tested only at a lead byte, so the last character keeps its continuation bytes.
        if (characters == maxCharacters)
            return std::string(text.substr(0, i));
        ++characters;
    }
    return std::string(text);
}
