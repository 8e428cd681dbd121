/*
 * Reads a text file whole, brings it to a form that can be split at "\n", and hands out single
 * lines as UTF-8. Open records only where each line starts; Line does the rest on each call,
 * dropping the line end, expanding tabs and converting Latin-1. Line numbers therefore hold only
 * until the next Open or Close.
 */
#include "report/TextFileLines.h"

#include "base/Ascii.h"
#include "base/FileDescriptor.h"
#include "base/Utf8.h"
#include "files/ListedPath.h"
#include "files/RegularFile.h"
#include "scan/Utf16.h"

#include <string_view>

#include <unistd.h>

namespace {

void appendLatin1(std::string& out, unsigned char byte)
{
    if (byte < 0x80) {
        out += static_cast<char>(byte);
        return;
    }
    // The top two bits go into the lead byte, the low six into the second: 0xE9 becomes 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

} // namespace

void TextFileLines::Open()
{
    // Closing first means that each early return below leaves no lines of the previous file
    // behind.
    Close();
    ListedPath listed(startDirectory);
    const FileDescriptor descriptor(listed.open(fileName) ? listed.openForReading() : -1);
    if (!descriptor)
        return;
    auto read = readOpenRegularFile(descriptor.get());
    if (!read)
        return;
    text = std::move(*read);
    if (const std::optional<Utf16Order> order = Utf16::markedOrder(text))
        text = Utf16::toUtf8(std::string_view(text).substr(Utf16::MarkLength), *order);
    else
        isLatin1 = !isValidUtf8(text);
    // Offsets count bytes of the converted text, so this must follow the decoding. "a\nb\n" gives
    // starts 0 and 2, with no empty third line; an empty file opens with no lines.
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
    // A "\r" is dropped only before a "\n"; elsewhere it stays in the line.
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
            // At column 2 a tab gives 6 blanks; at column 8 it gives a full 8.
            const std::size_t blanks = TabWidth - column % TabWidth;
            line.append(blanks, ' ');
            column += blanks;
            continue;
        }
        if (isLatin1)
            appendLatin1(line, byte);
        else
            line += static_cast<char>(byte);
        // Columns count characters, not bytes, or tabs after accented letters would stop short.
        column += isLatin1 || !isContinuationByte(static_cast<char>(byte));
    }
    return line;
}
