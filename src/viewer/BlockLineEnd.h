#pragma once

#include "text/TextFileCodec.h"

#include <QTextFormat>

#include <optional>

class QTextBlock;
class QTextBlockFormat;

// The line end after a block of a file that mixes its line ends, where it is not the file's
// usual one. It is a block format property, so that undo and redo bring it back with the text,
// and a block split off another one takes it with the rest of the format.
class BlockLineEnd {
public:
    static constexpr int Property = QTextFormat::UserProperty + 2;

    static std::optional<LineEnd> stored(const QTextBlock& block);
    static void store(QTextBlockFormat& format, std::optional<LineEnd> end);
};
