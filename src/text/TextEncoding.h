#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The encodings the viewer reads and writes a text file in. UTF-8 and Latin-1 are told apart by
// the bytes and UTF-16 by its byte-order mark; the others are read only when the user chooses
// them. Qt converts them through ICU, with which Debian builds it.
enum class TextEncoding {
    Utf8,
    Latin1,
    Utf16Le,
    Utf16Be,
    Windows1252,
    Iso8859_15,
    Windows1251,
    Koi8R,
    ShiftJis,
    Gb18030,
    Windows1250,
    Iso8859_2,
    Iso8859_5,
    Koi8U,
    Windows1253,
    Windows1254,
    Big5,
    EucJp,
    EucKr,
};

// The name the viewer shows ("UTF-16 LE").
QString encodingName(TextEncoding encoding);
// ICU's name of an encoding that Qt's own converters lack; null for UTF-8, Latin-1 and UTF-16,
// which the viewer converts itself.
const char* converterName(TextEncoding encoding);
bool isUtf16(TextEncoding encoding);
// The byte-order mark a file in the encoding may start with; empty where there is none.
QByteArray byteOrderMark(TextEncoding encoding);
// Every encoding, in the order "Reopen With Encoding" lists them.
std::vector<TextEncoding> allEncodings();
