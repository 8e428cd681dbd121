#include "widgets/TextFileCodec.h"

#include <QStringDecoder>

namespace {

constexpr char16_t BlockBreak = u'\u2029';
const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF", 3);

// A text document takes these characters for a break between blocks, so text holding them as
// characters of a line could not be written back as it was read.
bool holdsBlockBreakCharacter(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == BlockBreak || u == 0xFDD0 || u == 0xFDD1)
            return true;
    }
    return false;
}

bool decodeUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text = decoder.decode(bytes);
    return !decoder.hasError() && !holdsBlockBreakCharacter(text);
}

} // namespace

DecodedText TextFileCodec::decode(const QByteArray& bytes)
{
    DecodedText result;
    QString text;
    if (bytes.startsWith(Utf8ByteOrderMark) && decodeUtf8(bytes.mid(3), text)) {
        result.hasByteOrderMark = true;
    } else if (!decodeUtf8(bytes, text)) {
        text = QString::fromLatin1(bytes);
        result.isLatin1 = true;
    }
    if (!text.contains(QLatin1Char('\r'))) {
        // Only LF line ends, the usual case here: one pass of character replacement.
        result.lineEnds.assign(std::size_t(text.count(QLatin1Char('\n'))), LineEnd::Lf);
        text.replace(QLatin1Char('\n'), QChar(BlockBreak));
        result.text = std::move(text);
        return result;
    }
    // Line ends as a text document splits them: CR LF, a lone CR, a lone LF.
    QString joined;
    joined.reserve(text.size());
    const qsizetype length = text.size();
    const QChar* data = text.constData();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = data[i].unicode();
        if (u != u'\n' && u != u'\r')
            continue;
        joined.append(QStringView(data + runStart, i - runStart));
        joined.append(QChar(BlockBreak));
        if (u == u'\r' && i + 1 < length && data[i + 1].unicode() == u'\n') {
            result.lineEnds.push_back(LineEnd::CrLf);
            ++i;
        } else {
            result.lineEnds.push_back(u == u'\r' ? LineEnd::Cr : LineEnd::Lf);
        }
        runStart = i + 1;
    }
    joined.append(QStringView(data + runStart, length - runStart));
    result.text = std::move(joined);
    if (!result.lineEnds.empty()) {
        result.usualLineEnd = result.lineEnds.front();
        for (const LineEnd end : result.lineEnds) {
            if (end != result.usualLineEnd) {
                result.mixedLineEnds = true;
                break;
            }
        }
    }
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
