#include "text/TextPartDecoder.h"

#include <QtEndian>

#include <algorithm>

TextPartDecoder::TextPartDecoder(const DecodedText& format)
    : encoding(format.encoding)
    , holdsStandIns(format.holdsStandIns)
{
    if (const char* name = converterName(encoding))
        converter.emplace(name);
}

QString TextPartDecoder::decode(QByteArrayView part)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return QString::fromLatin1(part);
    case TextEncoding::Utf8: {
        // A U+FEFF that starts a part is a character of the text, not a mark to skip.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(part);
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        // Code unit for code unit: a lone surrogate is kept, where a decoder would replace it.
        QString text(part.size() / 2, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        if (encoding == TextEncoding::Utf16Le)
            qFromLittleEndian<char16_t>(part.data(), text.size(), out);
        else
            qFromBigEndian<char16_t>(part.data(), text.size(), out);
        if (holdsStandIns)
            std::transform(out, out + text.size(), out, TextFileCodec::standIn);
        return text;
    }
    default:
        return converter->decode(part);
    }
}
