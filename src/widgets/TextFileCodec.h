#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How one line of a text file ends. The values are stored as text block states, so they are
// never changed: -1 (a block the user made) takes the file's usual line end.
enum class LineEnd : int { None = 0, Lf = 1, CrLf = 2, Cr = 3 };

// How a text file's bytes are read as text and written back. Every byte survives a round trip:
// the file is read as UTF-8 when all of it is valid UTF-8, else as Latin-1, one character per
// byte; a byte-order mark and every line's own end are kept aside and written back.
struct DecodedText {
    LineEnd usualLineEnd = LineEnd::Lf;
    bool mixedLineEnds = false;
    bool isLatin1 = false;
    bool hasByteOrderMark = false;
    bool holdsLineSeparators = false; // U+2028 as a character of a line
};

class TextFileCodec {
public:
    // The encoding and the line ends of a whole file, without its text, which decodePart gives
    // a part at a time: a file of hundreds of megabytes would be held twice as text otherwise.
    static DecodedText examine(QByteArrayView bytes);
    // Part of the bytes of a file examined, as characters with the line ends as they stand;
    // the part starts and ends between two characters (for the byte-order mark: after it).
    static QString decodePart(QByteArrayView part, const DecodedText& format);
    // Whether the bytes are UTF-8 that a text document can hold as they are (see examine).
    static bool isKeptUtf8(QByteArrayView bytes, bool* holdsLineSeparators = nullptr);

    // Adds one line and, unless it is the last, its end, in the decoded file's encoding; false,
    // adding nothing, when that encoding cannot hold one of the line's characters.
    static bool appendLine(QByteArray& out, const DecodedText& format, QStringView line, LineEnd end);
    // Whether the decoded file's encoding holds every character of the text: UTF-8 holds all,
    // Latin-1 the first 256.
    static bool canHold(const DecodedText& format, QStringView text);
    static QByteArray lineEndBytes(LineEnd end);
};
