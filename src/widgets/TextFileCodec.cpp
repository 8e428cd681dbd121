#include "widgets/TextFileCodec.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF", 3);

// The line ends of a file, read from its bytes: CR LF, a lone CR and a lone LF are the same
// bytes in UTF-8 and in Latin-1.
void examineLineEnds(QByteArrayView bytes, DecodedText& result)
{
    if (!bytes.contains('\r'))
        return;
    const char* data = bytes.data();
    const qsizetype length = bytes.size();
    bool first = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        LineEnd end = LineEnd::Lf;
        if (c == '\r') {
            end = i + 1 < length && data[i + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
            if (end == LineEnd::CrLf)
                ++i;
        }
        if (first) {
            result.usualLineEnd = end;
            first = false;
        } else if (end != result.usualLineEnd) {
            result.mixedLineEnds = true;
            return;
        }
    }
}

} // namespace

bool TextFileCodec::isKeptUtf8(QByteArrayView bytes, bool* holdsLineSeparators)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    bool separators = false;
    while (at < end) {
        // Eight ASCII bytes at a time: most text files are mostly ASCII.
        std::uint64_t word = 0;
        while (end - at >= 8 && (std::memcpy(&word, at, 8), (word & 0x8080808080808080u) == 0))
            at += 8;
        if (at == end)
            break;
        const unsigned lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int length = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - at < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((at[k] & 0xC0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (at[k] & 0x3F);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        // A text document takes these for a break between blocks, so a line holding them could
        // not be written back as it was read.
        if (codePoint == 0x2029 || codePoint == 0xFDD0 || codePoint == 0xFDD1)
            return false;
        separators = separators || codePoint == 0x2028;
        at += length;
    }
    if (holdsLineSeparators)
        *holdsLineSeparators = separators;
    return true;
}

DecodedText TextFileCodec::examine(QByteArrayView bytes)
{
    DecodedText result;
    if (isKeptUtf8(bytes, &result.holdsLineSeparators))
        result.hasByteOrderMark = bytes.startsWith(Utf8ByteOrderMark);
    else
        result.isLatin1 = true;
    examineLineEnds(bytes, result);
    return result;
}

QString TextFileCodec::decodePart(QByteArrayView part, const DecodedText& format)
{
    if (format.isLatin1)
        return QString::fromLatin1(part);
    // A U+FEFF that starts a part is a character of the text, not a mark to skip.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(part);
}

QByteArray TextFileCodec::lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::None:
        return {};
    case LineEnd::Lf:
        return QByteArrayLiteral("\n");
    case LineEnd::CrLf:
        return QByteArrayLiteral("\r\n");
    case LineEnd::Cr:
        return QByteArrayLiteral("\r");
    }
    return {};
}

bool TextFileCodec::canHold(const DecodedText& format, QStringView text)
{
    if (!format.isLatin1)
        return true;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool TextFileCodec::appendLine(QByteArray& out, const DecodedText& format, QStringView line, LineEnd end)
{
    // Latin-1 would write a character it cannot hold as "?", another character.
    if (!canHold(format, line))
        return false;
    out.append(format.isLatin1 ? line.toLatin1() : line.toUtf8());
    out.append(lineEndBytes(end));
    return true;
}
