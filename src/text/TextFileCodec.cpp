#include "text/TextFileCodec.h"

#include "base/Utf8.h"
#include "scan/Utf16.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <string_view>

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF", 3);

// Characters a text document takes for a break between blocks: a line holding one could not be
// written back as it was read.
constexpr bool breaksBlocks(char32_t c)
{
    return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// The line ends of a text, read from its code units (bytes, or UTF-16 code units): CR LF, a lone
// CR and a lone LF are the same units in every encoding the viewer reads.
template <typename UnitAt> void examineLineEnds(qsizetype length, UnitAt unitAt, DecodedText& result)
{
    bool first = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = unitAt(i);
        if (c != u'\n' && c != u'\r')
            continue;
        LineEnd end = LineEnd::Lf;
        if (c == u'\r') {
            end = i + 1 < length && unitAt(i + 1) == u'\n' ? LineEnd::CrLf : LineEnd::Cr;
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

void examineByteLineEnds(QByteArrayView bytes, DecodedText& result)
{
    if (!bytes.contains('\r'))
        return;
    const char* data = bytes.data();
    examineLineEnds(
        bytes.size(), [data](qsizetype i) { return char16_t(static_cast<unsigned char>(data[i])); }, result);
}

// UTF-16 code units are kept as they are, lone surrogates included, so any of them goes back.
std::optional<DecodedText> examineUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedText result;
    result.encoding = encoding;
    result.hasByteOrderMark = bytes.startsWith(byteOrderMark(encoding));
    const QByteArrayView units = bytes.sliced(result.hasByteOrderMark ? 2 : 0);
    const qsizetype count = units.size() / 2;
    result.unreadTail = units.sliced(count * 2).toByteArray();
    const char* data = units.data();
    const Utf16Order order = encoding == TextEncoding::Utf16Be ? Utf16Order::BigEndian : Utf16Order::LittleEndian;
    const auto unitAt = [data, order](qsizetype i) { return Utf16::unitAt(data + 2 * i, order); };
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = unitAt(i);
        if (TextFileCodec::stoodFor(c) != c)
            return std::nullopt;
        result.holdsStandIns = result.holdsStandIns || breaksBlocks(c);
        result.holdsLineSeparators = result.holdsLineSeparators || c == 0x2028;
    }
    examineLineEnds(count, unitAt, result);
    return result;
}

// An encoding of ICU's: the file's bytes must come back from its text as they were.
std::optional<DecodedText> examineConverted(QByteArrayView bytes, TextEncoding encoding)
{
    QStringDecoder decoder(converterName(encoding));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    DecodedText result;
    result.encoding = encoding;
    for (const QChar c : text) {
        if (breaksBlocks(c.unicode()))
            return std::nullopt;
        result.holdsLineSeparators = result.holdsLineSeparators || c.unicode() == 0x2028;
    }
    QStringEncoder encoder(converterName(encoding));
    const QByteArray again = encoder.encode(text);
    if (encoder.hasError() || again != bytes)
        return std::nullopt;
    // Every encoding of the list writes CR and LF as the ASCII bytes, and no other character
    // holds those bytes.
    examineByteLineEnds(bytes, result);
    return result;
}

} // namespace

bool TextFileCodec::isKeptUtf8(QByteArrayView bytes, bool* holdsLineSeparators)
{
    bool separators = false;
    const bool kept = isValidUtf8(std::string_view(bytes.data(), std::size_t(bytes.size())), [&separators](char32_t c) {
        separators = separators || c == 0x2028;
        return !breaksBlocks(c);
    });
    if (kept && holdsLineSeparators)
        *holdsLineSeparators = separators;
    return kept;
}

DecodedText TextFileCodec::examine(QByteArrayView bytes)
{
    for (const TextEncoding utf16 : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        if (!bytes.startsWith(byteOrderMark(utf16)))
            continue;
        if (const std::optional<DecodedText> result = examineUtf16(bytes, utf16))
            return *result;
    }
    DecodedText result;
    if (isKeptUtf8(bytes, &result.holdsLineSeparators))
        result.hasByteOrderMark = bytes.startsWith(Utf8ByteOrderMark);
    else
        result.encoding = TextEncoding::Latin1;
    examineByteLineEnds(bytes, result);
    return result;
}

std::optional<DecodedText> TextFileCodec::examineAs(QByteArrayView bytes, TextEncoding encoding)
{
    if (isUtf16(encoding))
        return examineUtf16(bytes, encoding);
    if (converterName(encoding) != nullptr)
        return examineConverted(bytes, encoding);
    DecodedText result;
    result.encoding = encoding;
    if (encoding == TextEncoding::Utf8) {
        if (!isKeptUtf8(bytes, &result.holdsLineSeparators))
            return std::nullopt;
        result.hasByteOrderMark = bytes.startsWith(Utf8ByteOrderMark);
    }
    examineByteLineEnds(bytes, result);
    return result;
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

// Non-characters, which no text exchanged between programs holds.
char16_t TextFileCodec::standIn(char16_t c)
{
    switch (c) {
    case 0x2029:
        return 0xFDD2;
    case 0xFDD0:
        return 0xFDD3;
    case 0xFDD1:
        return 0xFDD4;
    default:
        return c;
    }
}

char16_t TextFileCodec::stoodFor(char16_t c)
{
    switch (c) {
    case 0xFDD2:
        return 0x2029;
    case 0xFDD3:
        return 0xFDD0;
    case 0xFDD4:
        return 0xFDD1;
    default:
        return c;
    }
}
