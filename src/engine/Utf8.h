#pragma once

#include <string>
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Names, masks and
// files that fail it are taken byte by byte (or as Latin-1) wherever text is shown or matched.
bool isValidUtf8(std::string_view text);

bool isAscii(std::string_view text);

// Each byte as the character of the same number.
void appendLatin1AsUtf8(std::string& out, std::string_view bytes);
// Valid UTF-8 as Latin-1, one byte a character; false, with out as it was, when a character is
// beyond U+00FF.
bool appendUtf8AsLatin1(std::string& out, std::string_view utf8);
