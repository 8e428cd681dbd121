#pragma once

#include "text/TextFileCodec.h"

#include <QByteArray>
#include <QStringEncoder>

#include <optional>

// Writes text back in the encoding of a file examined by TextFileCodec, a line at a time.
class TextLineEncoder {
public:
    explicit TextLineEncoder(const DecodedText& format);

    // Adds one line and, unless it is the last, its end; false, adding nothing, when the
    // encoding cannot hold one of the line's characters.
    bool appendLine(QByteArray& out, QStringView line, LineEnd end);
    // Whether the encoding holds every character of the text: UTF-8 and UTF-16 hold all,
    // Latin-1 the first 256, ICU's encodings what their converter can write.
    bool canHold(QStringView text);

private:
    QByteArray encoded(QStringView text);
    QByteArray encodedAsIs(QStringView text);

    TextEncoding encoding;
    bool holdsStandIns;
    // For ICU's encodings only. Made in place: a converter moved loses track of its errors.
    std::optional<QStringEncoder> converter;
    QByteArray lineEnds[4]; // by LineEnd, in the encoding
};
