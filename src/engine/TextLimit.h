#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text values (search text, history entries, print lines) keep at most this many characters.
inline constexpr std::size_t TextLimit = 255;

// The first maxCharacters characters of a UTF-8 text; a multi-byte sequence is never split.
std::string cutText(std::string_view text, std::size_t maxCharacters = TextLimit);
