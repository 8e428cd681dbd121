#include "report/TextFileLines.h"

#include "engine/Ascii.h"
#include "engine/RegularFile.h"

#include <string_view>

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        unsigned value = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!isContinuationByte(static_cast<char>(next)))
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void appendLatin1(std::string& out, unsigned char byte)
{
    if (byte < 0x80) {
        out += static_cast<char>(byte);
        return;
    }
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

} // namespace

void TextFileLines::Open()
{
    Close();
    auto read = readRegularFile(fileName);
    if (!read)
        return;
    text = std::move(*read);
    isLatin1 = !isValidUtf8(text);
    for (std::size_t start = 0; start < text.size();) {
        lineStarts.push_back(start);
        const auto newline = text.find('\n', start);
        start = newline == std::string::npos ? text.size() : newline + 1;
    }
    open = true;
}

void TextFileLines::Close()
{
    text.clear();
    text.shrink_to_fit();
    lineStarts.clear();
    lineStarts.shrink_to_fit();
    open = false;
}

std::string TextFileLines::Line(std::size_t i) const
{
    if (i < 1 || i > lineStarts.size())
        return {};
    const std::size_t start = lineStarts[i - 1];
    const std::size_t next = i < lineStarts.size() ? lineStarts[i] : text.size();
    std::size_t end = next;
    if (end > start && text[end - 1] == '\n') {
        --end;
        if (end > start && text[end - 1] == '\r')
            --end;
    }
    std::string line;
    line.reserve(end - start);
    std::size_t column = 0;
    for (std::size_t k = start; k < end; ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte == '\t') {
            const std::size_t blanks = TabWidth - column % TabWidth;
            line.append(blanks, ' ');
            column += blanks;
            continue;
        }
        if (isLatin1)
            appendLatin1(line, byte);
        else
            line += static_cast<char>(byte);
        column += isLatin1 || !isContinuationByte(static_cast<char>(byte));
    }
    return line;
}
