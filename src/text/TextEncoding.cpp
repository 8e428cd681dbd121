/*
 * Answers questions about text encodings, mostly from one constant table that pairs each encoding
 * with its shown name and its converter's name. The name lookups search the table by enum value,
 * and the list of encodings is the table's own order. The UTF-16 test and the byte-order marks are
 * written out apart from it.
 */
#include "text/TextEncoding.h"

#include <array>

namespace {

struct Known {
    TextEncoding encoding;
    const char* shownName;
    const char* converter;
};

// The order differs from the enum's (UTF-16 LE is third there and ninth here), so an enum value
// cannot serve as an index. The size must match the rows: with one row too few, the last entry
// would be zeroed, a second Utf8 with null names.
constexpr std::array<Known, 19> Encodings{{
    {TextEncoding::Utf8, "UTF-8", nullptr},
    {TextEncoding::Latin1, "Latin-1", nullptr},
    {TextEncoding::Windows1252, "Windows-1252", "windows-1252"},
    {TextEncoding::Iso8859_15, "ISO-8859-15", "ISO-8859-15"},
    {TextEncoding::Windows1251, "Windows-1251", "windows-1251"},
    {TextEncoding::Koi8R, "KOI8-R", "KOI8-R"},
    {TextEncoding::ShiftJis, "Shift-JIS", "Shift_JIS"},
    {TextEncoding::Gb18030, "GB18030", "GB18030"},
    {TextEncoding::Utf16Le, "UTF-16 LE", nullptr},
    {TextEncoding::Utf16Be, "UTF-16 BE", nullptr},
    {TextEncoding::Windows1250, "Windows-1250", "windows-1250"},
    {TextEncoding::Iso8859_2, "ISO-8859-2", "ISO-8859-2"},
    {TextEncoding::Iso8859_5, "ISO-8859-5", "ISO-8859-5"},
    {TextEncoding::Koi8U, "KOI8-U", "KOI8-U"},
    {TextEncoding::Windows1253, "Windows-1253", "windows-1253"},
    {TextEncoding::Windows1254, "Windows-1254", "windows-1254"},
    {TextEncoding::Big5, "Big5", "Big5"},
    {TextEncoding::EucJp, "EUC-JP", "EUC-JP"},
    {TextEncoding::EucKr, "EUC-KR", "EUC-KR"},
}};

const Known& known(TextEncoding encoding)
{
    for (const Known& entry : Encodings) {
        if (entry.encoding == encoding)
            return entry;
    }
    // Reached only by a value without a row; UTF-8, the first row, then answers for it.
    return Encodings.front();
}

} // namespace

QString encodingName(TextEncoding encoding)
{
    return QString::fromLatin1(known(encoding).shownName);
}

const char* converterName(TextEncoding encoding)
{
    return known(encoding).converter;
}

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case TextEncoding::Utf16Le:
        return QByteArrayLiteral("\xFF\xFE");
    case TextEncoding::Utf16Be:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        // Any byte array starts with an empty one, so a startsWith test on this result proves a
        // mark only where the encoding has one.
        return {};
    }
}

std::vector<TextEncoding> allEncodings()
{
    std::vector<TextEncoding> listed;
    for (const Known& entry : Encodings)
        listed.push_back(entry.encoding);
    return listed;
}
