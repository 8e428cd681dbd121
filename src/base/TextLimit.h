#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text values (search text, history entries, print lines) keep at most this many characters.
inline constexpr std::size_t TextLimit = 255;

// The first maxCharacters characters of a UTF-8 text; a multi-byte sequence is never split.
std::string cutText(std::string_view text, std::size_t maxCharacters = TextLimit);

// Characters are counted by their UTF-8 lead bytes (every byte that does not continue a
// sequence), so a text is never split inside a sequence and a path that is not UTF-8 still has
// a length.
std::size_t characterCount(std::string_view text);
// The size in bytes of the first `characters` characters (the whole text when it has fewer).
std::size_t characterPrefixSize(std::string_view text, std::size_t characters);
