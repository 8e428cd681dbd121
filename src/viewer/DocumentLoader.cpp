#include "viewer/DocumentLoader.h"

#include "viewer/BlockLineEnd.h"
#include "viewer/LinePieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// How far past a part's size its end may move to fall after a line feed.
constexpr qsizetype LookForLineFeed = 65536;

} // namespace

DocumentLoader::DocumentLoader(QTextDocument& document, QByteArray fileBytes, const DecodedText& fileFormat)
    : document(document)
    , bytes(std::move(fileBytes))
    , format(fileFormat)
    , groups(!format.mixedLineEnds && !format.holdsLineSeparators)
    , builder(groups, format.mixedLineEnds || format.usualLineEnd != LineEnd::Lf)
    , decoder(format)
    , textEnd(bytes.size() - format.unreadTail.size())
    , nextByte(format.hasByteOrderMark ? byteOrderMark(format.encoding).size() : 0)
{
    // Its pages are given back as the parts go in: no other copy may share them.
    bytes.detach();
}

// A part ends after a line feed when one is near, and never inside a UTF-8 sequence or between
// a CR and its LF.
qsizetype DocumentLoader::partEnd() const
{
    const qsizetype size = textEnd;
    qsizetype end = nextByte + (groups ? GroupedPartBytes : PartBytes);
    if (end >= size)
        return size;
    if (isUtf16(format.encoding))
        return utf16PartEnd(end);
    const char* data = bytes.constData();
    const qsizetype window = std::min(LookForLineFeed, size - end);
    if (const void* lineFeed = std::memchr(data + end, '\n', std::size_t(window)))
        return static_cast<const char*>(lineFeed) - data + 1;
    if (format.encoding == TextEncoding::Utf8) {
        while (end < size && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80)
            ++end;
    }
    if (end < size && data[end - 1] == '\r' && data[end] == '\n')
        ++end;
    return end;
}

// Between two code units (an even distance after the part's start), and never between a CR and
// its LF. A surrogate pair may be split: the parts' code units join again in the document.
qsizetype DocumentLoader::utf16PartEnd(qsizetype end) const
{
    end -= (end - nextByte) % 2;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const bool bigEndian = format.encoding == TextEncoding::Utf16Be;
    const auto unitAt = [&](qsizetype at) {
        return char16_t(bigEndian ? data[at] << 8 | data[at + 1] : data[at + 1] << 8 | data[at]);
    };
    if (unitAt(end - 2) == u'\r' && unitAt(end) == u'\n')
        end += 2;
    return end;
}

void DocumentLoader::addNextPart()
{
    if (done)
        return;
    const qsizetype end = partEnd();
    const bool isLast = end == textEnd;
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(nextByte, end - nextByte));
    BlockBuilder::Part part = builder.add(text, isLast);
    const int firstBlock = document.blockCount() - 1;
    QTextCursor atEnd(&document);
    atEnd.movePosition(QTextCursor::End);
    // One change for the layout, not one more for each block marked.
    atEnd.beginEditBlock();
    atEnd.insertText(part.text);
    markBlocks(firstBlock, part.endedBlocks);
    atEnd.endEditBlock();
    nextByte = end;
    releaseBytesBefore(end);
    if (isLast) {
        done = true;
        bytes = QByteArray();
    }
}

void DocumentLoader::markBlocks(int firstBlock, const std::vector<BlockBuilder::EndedBlock>& ended)
{
    QTextBlock block = document.findBlockByNumber(firstBlock);
    QTextCursor marking(&document);
    bool continuesLine = false;
    for (const BlockBuilder::EndedBlock& blockEnd : ended) {
        // The editor's scroll range counts lines; the layout would learn a block's only when
        // it lays the block out.
        if (blockEnd.lines > 1)
            block.setLineCount(blockEnd.lines);
        const bool ownEnd = format.mixedLineEnds && blockEnd.end != LineEnd::None && blockEnd.end != format.usualLineEnd;
        if (ownEnd || continuesLine) {
            QTextBlockFormat marks;
            if (ownEnd)
                BlockLineEnd::store(marks, blockEnd.end);
            if (continuesLine)
                marks.setProperty(LinePieces::ContinuesLine, true);
            marking.setPosition(block.position());
            marking.setBlockFormat(marks);
        }
        continuesLine = blockEnd.nextContinuesLine;
        block = block.next();
    }
}

// The pages of bytes already in the document are not read again: giving them back keeps the
// peak at the document's size, where keeping them would add the whole file to it.
void DocumentLoader::releaseBytesBefore(qsizetype end)
{
    const auto pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.constData());
    const std::uintptr_t firstPage = (start + std::uintptr_t(releasedEnd) + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t lastPage = (start + std::uintptr_t(end)) / pageSize * pageSize;
    if (lastPage <= firstPage)
        return;
    ::madvise(reinterpret_cast<void*>(firstPage), lastPage - firstPage, MADV_DONTNEED);
    releasedEnd = qsizetype(lastPage - start);
}
