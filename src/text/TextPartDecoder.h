#pragma once

#include "text/TextFileCodec.h"

#include <QStringDecoder>

#include <optional>

// Turns the bytes of a file examined by TextFileCodec into characters, one part after another,
// with the line ends as they stand. The first part starts after the byte-order mark. A part of
// UTF-8, Latin-1 or UTF-16 starts and ends between two characters (UTF-16: two code units);
// in another encoding it may end inside a character, which the next part completes.
class TextPartDecoder {
public:
    explicit TextPartDecoder(const DecodedText& format);
    QString decode(QByteArrayView part);

private:
    TextEncoding encoding;
    bool holdsStandIns;
    // For ICU's encodings only. Made in place: a converter moved loses track of its errors.
    std::optional<QStringDecoder> converter;
};
