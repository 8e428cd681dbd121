#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The lines of the settings file as both its reader and its writer see them, so that a value is
// found where a write puts it.
namespace IniSyntax {

inline bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

inline std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One line of the text: [begin, contentEnd) holds it without its line end, end is past the end.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

inline Line lineAt(std::string_view text, std::size_t begin)
{
    const auto newline = text.find('\n', begin);
    const auto last = newline == std::string_view::npos;
    Line line{begin, last ? text.size() : newline, last ? text.size() : newline + 1};
    if (line.contentEnd > begin && text[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    return line;
}

// The name of a "[name]" line; any other line is no section line.
inline std::optional<std::string_view> sectionName(std::string_view content)
{
    const auto trimmed = trimBlanks(content);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return trimBlanks(trimmed.substr(1, trimmed.size() - 2));
}

inline bool isQuoted(std::string_view value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

} // namespace IniSyntax
