#pragma once

#include "text/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// How one line of a text file ends. The values are stored as text block states, so they are
// never changed: -1 (a block the user made) takes the file's usual line end.
enum class LineEnd : int {
    None = 0,
    Lf = 1,
    CrLf = 2,
    Cr = 3
};

// How a text file's bytes are read as text and written back. Every byte survives a round trip:
// a file that starts with a UTF-16 byte-order mark is read as UTF-16, else as UTF-8 when all of
// it is valid UTF-8, else as Latin-1, one character per byte; a byte-order mark, a last byte
// that is no whole UTF-16 code unit and every line's own end are kept aside and written back.
// A text document takes U+2029, U+FDD0 and U+FDD1 for breaks of its own: in a UTF-16 file they
// are held as the non-characters U+FDD2, U+FDD3 and U+FDD4 (a UTF-16 file that holds one of
// those is read as Latin-1); a UTF-8 file that holds them is read as Latin-1.
struct DecodedText {
    LineEnd usualLineEnd = LineEnd::Lf;
    bool mixedLineEnds = false;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    bool holdsLineSeparators = false; // U+2028 as a character of a line
    bool holdsStandIns = false;       // for U+2029, U+FDD0 or U+FDD1 (see standIn)
    QByteArray unreadTail;            // after the last whole code unit of a UTF-16 file
};

class TextFileCodec {
public:
    // The encoding and the line ends of a whole file, without its text, which TextPartDecoder
    // gives a part at a time: a file of hundreds of megabytes would be held twice as text
    // otherwise.
    static DecodedText examine(QByteArrayView bytes);
    // The same in an encoding the user chose; nothing when the bytes are not text in it that
    // the viewer can show and write back as they are.
    static std::optional<DecodedText> examineAs(QByteArrayView bytes, TextEncoding encoding);
    // Whether the bytes are UTF-8 that a text document can hold as they are (see examine).
    static bool isKeptUtf8(QByteArrayView bytes, bool* holdsLineSeparators = nullptr);
    static QByteArray lineEndBytes(LineEnd end);
    // The character a document holds for c, and back; each other character stands for itself.
    static char16_t standIn(char16_t c);
    static char16_t stoodFor(char16_t c);
};
