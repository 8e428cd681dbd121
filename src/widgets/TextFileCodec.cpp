/*
 * Works out how a file's bytes can be held as text and still be written back unchanged. Each
 * candidate encoding has an examiner that either describes the file in a DecodedText or refuses
 * it, and the line ends are then scanned over the raw units. examine() picks the encoding itself
 * and always ends with a result, while examineAs() tests the one it is given and may return
 * nothing. standIn and stoodFor map the characters a text document would take for block breaks to
 * replacements and back.
 */
#include "widgets/TextFileCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <cstring>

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
            // The LF of a pair is skipped, or it would be counted again as a lone LF and make the
            // file look mixed. A CR as the very last unit is a lone one.
            end = i + 1 < length && unitAt(i + 1) == u'\n' ? LineEnd::CrLf : LineEnd::Cr;
            if (end == LineEnd::CrLf)
                ++i;
        }
        if (first) {
            result.usualLineEnd = end;
            first = false;
        } else if (end != result.usualLineEnd) {
            // The usual line end is the first one found, not the most frequent: "a\r\nb\nc" gives
            // CrLf and mixed. Nothing further can change the result, so the scan stops.
            result.mixedLineEnds = true;
            return;
        }
    }
}

void examineByteLineEnds(QByteArrayView bytes, DecodedText& result)
{
    // Without a CR there can only be LF ends or none, which the defaults of DecodedText already
    // describe.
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
    // An odd last byte makes no code unit and is kept aside: 7 bytes after the mark give 3 units
    // and a tail of 1 byte.
    result.unreadTail = units.sliced(count * 2).toByteArray();
    const auto* data = reinterpret_cast<const unsigned char*>(units.data());
    const bool bigEndian = encoding == TextEncoding::Utf16Be;
    const auto unitAt = [data, bigEndian](qsizetype i) {
        const unsigned first = data[2 * i];
        const unsigned second = data[2 * i + 1];
        // The bytes 0A 00 give 0x000A in little-endian order and 0x0A00 in big-endian order.
        return char16_t(bigEndian ? first << 8 | second : second << 8 | first);
    };
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = unitAt(i);
        if (TextFileCodec::stoodFor(c) != c)
            return std::nullopt;
        // Block-breaking characters are only flagged here, whereas isKeptUtf8 and examineConverted
        // refuse them.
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
    // Decoding without an error is not enough, as different byte sequences may decode to the same
    // text; only an identical re-encoding proves the round trip.
    if (encoder.hasError() || again != bytes)
        return std::nullopt;
    // Every encoding of the list writes CR and LF as the ASCII bytes, and no other character
    // holds those bytes.
    examineByteLineEnds(bytes, result);
    return result;
}

} // namespace

// The output flag may be null and is written only on success; a refusal leaves the caller's value
// untouched.
bool TextFileCodec::isKeptUtf8(QByteArrayView bytes, bool* holdsLineSeparators)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    bool separators = false;
    while (at < end) {
        // Eight ASCII bytes at a time: most text files are mostly ASCII.
        std::uint64_t word = 0;
        // The length test must come first so that memcpy never reads past the end. The mask picks
        // the top bit of each of the eight bytes, which is clear in ASCII.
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
        // Refuses overlong forms, surrogates and values beyond Unicode. The bytes C1 81 decode to
        // 0x41, below the smallest two-byte value 0x80, and would be written back as the single
        // byte 41.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        // Valid UTF-8 can still be refused: E2 80 A9 is 0x2029, so examine() reads such a file as
        // Latin-1.
        if (breaksBlocks(codePoint))
            return false;
        separators = separators || codePoint == 0x2028;
        at += length;
    }
    if (holdsLineSeparators)
        *holdsLineSeparators = separators;
    return true;
}

// The order of the tests matters: Latin-1 accepts any bytes, so it comes last. A file with a
// UTF-16 mark that examineUtf16 refuses goes on to the tests below, and since neither FF nor FE
// can start a UTF-8 character, it ends as Latin-1.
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
    // An encoding with neither a converter name nor a check of its own is accepted for any bytes.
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
