#include "text/TextLineEncoder.h"

#include <QtEndian>

TextLineEncoder::TextLineEncoder(const DecodedText& format)
    : encoding(format.encoding)
    , holdsStandIns(format.holdsStandIns)
{
    if (const char* name = converterName(encoding))
        converter.emplace(name);
    for (const LineEnd end : {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr})
        lineEnds[int(end)] = encoded(QString::fromLatin1(TextFileCodec::lineEndBytes(end)));
}

QByteArray TextLineEncoder::encoded(QStringView text)
{
    if (holdsStandIns) {
        QString characters = text.toString();
        for (QChar& c : characters)
            c = QChar(TextFileCodec::stoodFor(c.unicode()));
        return encodedAsIs(characters);
    }
    return encodedAsIs(text);
}

QByteArray TextLineEncoder::encodedAsIs(QStringView text)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return text.toLatin1();
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        if (encoding == TextEncoding::Utf16Le)
            qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        else
            qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        return bytes;
    }
    default:
        return converter->encode(text);
    }
}

bool TextLineEncoder::canHold(QStringView text)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return true;
    case TextEncoding::Latin1:
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return false;
        }
        return true;
    default:
        // A character the converter cannot write comes out as its substitute byte and counts
        // as an error; the error stays, so nothing is written after it. The encoding is lazy:
        // it runs when its result becomes bytes.
        encoded(text);
        return !converter->hasError();
    }
}

bool TextLineEncoder::appendLine(QByteArray& out, QStringView line, LineEnd end)
{
    // Latin-1 would write a character it cannot hold as "?", ICU's converters as another byte.
    if (encoding == TextEncoding::Latin1 && !canHold(line))
        return false;
    const QByteArray bytes = encoded(line);
    if (converterName(encoding) != nullptr && converter->hasError())
        return false;
    out.append(bytes);
    out.append(lineEnds[int(end)]);
    return true;
}
