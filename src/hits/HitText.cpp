#include "hits/HitText.h"

#include "base/Utf8.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// U+2400 to U+241F stand for the bytes 0 to 31, U+2421 for DEL. A tab is spacing, not a
// stray byte: one space keeps every mark on its characters.
QChar shown(QChar c)
{
    if (c == QLatin1Char('\t'))
        return QLatin1Char(' ');
    if (c.unicode() < 0x20)
        return QChar(0x2400 + c.unicode());
    if (c.unicode() == 0x7F)
        return QChar(0x2421);
    return c;
}

// A U+FEFF that starts the line (the mark of a file that has one) is a character here, where
// QString::fromUtf8 would drop it: the marks count it.
QString fromUtf8(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace

QString HitText::plain(std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    return isValidUtf8(bytes) ? fromUtf8(bytes) : QString::fromLatin1(bytes.data(), size);
}

HitText HitText::of(std::string_view bytes, const std::vector<std::pair<std::size_t, std::size_t>>& byteMarks)
{
    HitText result;
    const bool utf8 = isValidUtf8(bytes);
    // Where each byte's character starts in the text, and one past the end.
    std::vector<int> at(bytes.size() + 1, 0);
    if (utf8) {
        int position = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            at[i] = position;
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if ((byte & 0xC0) != 0x80)
                position += byte >= 0xF0 ? 2 : 1; // four bytes make a surrogate pair
        }
        at[bytes.size()] = position;
        result.text = fromUtf8(bytes);
        // A continuation byte belongs to its character.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if ((static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80)
                at[i] = at[i - 1];
        }
    } else {
        for (std::size_t i = 0; i <= bytes.size(); ++i)
            at[i] = static_cast<int>(i);
        result.text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // The carriage return of a CRLF line end is part of the end, not of the line's text.
    if (result.text.endsWith(QLatin1Char('\r')))
        result.text.chop(1);
    for (QChar& c : result.text)
        c = shown(c);
    for (const auto& [offset, length] : byteMarks) {
        const std::size_t start = std::min(offset, bytes.size());
        const std::size_t end = std::min(offset + length, bytes.size());
        // A mark that ends inside a character covers all of it.
        int endColumn = at[end];
        if (end < bytes.size() && end > start && at[end] == at[end - 1])
            endColumn = end + 1 <= bytes.size() ? at[end] + 1 : at[end];
        endColumn = std::min(endColumn, static_cast<int>(result.text.size()));
        if (endColumn > at[start])
            result.marks.emplace_back(at[start], endColumn - at[start]);
    }
    return result;
}
