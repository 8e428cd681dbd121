#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// How one line of a text file ends. The values are stored as text block states, so they are
// never changed: -1 (a block the user made) takes the file's usual line end.
enum class LineEnd : int { None = 0, Lf = 1, CrLf = 2, Cr = 3 };

// A text file's bytes as text and back. Every byte survives a round trip: the file is read as
// UTF-8 when all of it is valid UTF-8, else as Latin-1, one character per byte; a byte-order
// mark and every line's own end are kept aside and written back.
struct DecodedText {
    // The lines joined by U+2029, the break a text document keeps between its blocks, so that a
    // position in this text is the same position in the document.
    QString text;
    std::vector<LineEnd> lineEnds; // one per line but the last, which ends the file
    LineEnd usualLineEnd = LineEnd::Lf;
    bool mixedLineEnds = false;
    bool isLatin1 = false;
    bool hasByteOrderMark = false;
};

class TextFileCodec {
public:
    static DecodedText decode(const QByteArray& bytes);

    // Adds one line and, unless it is the last, its end, in the decoded file's encoding; false,
    // adding nothing, when that encoding cannot hold one of the line's characters.
    static bool appendLine(QByteArray& out, const DecodedText& format, QStringView line, LineEnd end);
    // Whether the decoded file's encoding holds every character of the text: UTF-8 holds all,
    // Latin-1 the first 256.
    static bool canHold(const DecodedText& format, QStringView text);
    static QByteArray lineEndBytes(LineEnd end);
};
