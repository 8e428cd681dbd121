#pragma once

#include "text/TextFileCodec.h"
#include "text/TextPartDecoder.h"
#include "viewer/BlockBuilder.h"

#include <QByteArray>

class QTextDocument;

// Fills a text document with a file's text, one part at a time, so that the file is shown as
// soon as its first part is in and the window answers between parts. It holds the file's bytes
// and decodes each part as it adds it; the bytes of the parts added are given back to the
// system, so that the bytes and the document never both hold the whole file. The document
// must not change otherwise until the loader is done.
class DocumentLoader {
public:
    // A part of short lines in blocks of their own takes as long to add as four of grouped ones.
    static constexpr qsizetype GroupedPartBytes = qsizetype(4) << 20;
    static constexpr qsizetype PartBytes = qsizetype(1) << 20;

    DocumentLoader(QTextDocument& document, QByteArray bytes, const DecodedText& format);

    bool isDone() const { return done; }
    double fractionDone() const { return textEnd == 0 ? 1.0 : double(nextByte) / double(textEnd); }
    qsizetype loadedBytes() const { return nextByte; } // of the file, from its start
    // Whether short lines share a block, joined by U+2028 (see BlockBuilder).
    bool groupsLines() const { return groups; }
    void addNextPart();

private:
    qsizetype partEnd() const;
    qsizetype utf16PartEnd(qsizetype end) const;
    void markBlocks(int firstBlock, const std::vector<BlockBuilder::EndedBlock>& ended);
    void releaseBytesBefore(qsizetype end);

    QTextDocument& document;
    QByteArray bytes;
    DecodedText format;
    bool groups;
    BlockBuilder builder;
    TextPartDecoder decoder;
    qsizetype textEnd; // before the bytes that are no whole UTF-16 code unit
    qsizetype nextByte = 0;
    qsizetype releasedEnd = 0;
    bool done = false;
};
