/*
 * Moves text between the named file and the editor's document. Reading returns the bytes and their
 * format without changing any state; both count only once opened() takes the format and origin,
 * and write() refuses until then. A save walks the document's blocks, puts back the line end each
 * one stands for and encodes the whole text before the file is touched. The format kept from
 * opening supplies the line ends and, unless UTF-8 is asked for, the encoding.
 */
#include "viewer/EditorFile.h"

#include "text/TextLineEncoder.h"
#include "viewer/BlockLineEnd.h"
#include "viewer/LinePieces.h"
#include "viewer/TextFileError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr char16_t LineSeparator = u'\u2028';

// Override cursors are stacked, so each set needs its restore; the destructor gives it even when
// write() throws.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

EditorFile::Contents EditorFile::read() const
{
    TextFileBytes::Read file = TextFileBytes::read(Name);
    const DecodedText examined = TextFileCodec::examine(file.bytes);
    // examine() reads file.bytes, so it has to run before file is moved from.
    return {std::move(file), examined};
}

EditorFile::Contents EditorFile::readAs(TextEncoding encoding) const
{
    TextFileBytes::Read file = TextFileBytes::read(Name);
    const std::optional<DecodedText> examined = TextFileCodec::examineAs(file.bytes, encoding);
    if (!examined)
        throw TextFileError("Cannot open file " + Name + " as " + encodingName(encoding).toStdString()
            + ": its bytes are not " + encodingName(encoding).toStdString() + " text that can be written back as it is");
    return {std::move(file), *examined};
}

void EditorFile::opened(const DecodedText& examined, FileOrigin from)
{
    Format = examined;
    origin = std::move(from);
    IsOpen = true;
}

void EditorFile::closed()
{
    IsOpen = false;
    Format = DecodedText{};
    origin = FileOrigin();
}

// None where no line ends: after the last block, and after a block whose next one continues its
// line. Otherwise the end stored on the block, or the file's usual one when it has none.
LineEnd EditorFile::lineEndAfter(const QTextBlock& block) const
{
    const QTextBlock next = block.next();
    if (!next.isValid() || LinePieces::continuesLine(next))
        return LineEnd::None;
    return BlockLineEnd::stored(block).value_or(Format.usualLineEnd);
}

std::optional<QByteArray> EditorFile::encodedText(const QTextDocument& document, bool groupsLines,
    const DecodedText& encoding) const
{
    QByteArray out;
    // Room for one byte a character and two a line end: blocks "ab" and "c" count 5 characters and
    // 2 blocks, so 7 bytes, and "ab\r\nc" takes 6. Longer encodings make the array grow.
    out.reserve(qsizetype(document.characterCount()) + document.blockCount());
    if (encoding.hasByteOrderMark)
        out.append(byteOrderMark(encoding.encoding));
    TextLineEncoder encoder(encoding);
    const QString usualLineEnd = QString::fromLatin1(TextFileCodec::lineEndBytes(Format.usualLineEnd));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // The lines a block holds end as the file's lines usually do; a block holds no other
        // line end characters, as the document makes a new block of each.
        if (groupsLines)
            text.replace(QChar(LineSeparator), usualLineEnd);
        if (!encoder.appendLine(out, text, lineEndAfter(block)))
            return std::nullopt;
    }
    out.append(encoding.unreadTail);
    return out;
}

bool EditorFile::fitsItsEncoding(const QTextDocument& document, bool groupsLines) const
{
    // The part still loading comes from the file, so it fits.
    TextLineEncoder encoder(Format);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        if (groupsLines)
            text.remove(QChar(LineSeparator)); // line ends, which every encoding holds
        if (!encoder.canHold(text))
            return false;
    }
    return true;
}

void EditorFile::write(const QTextDocument& document, bool groupsLines, const std::string& path, SaveOptions options)
{
    if (!IsOpen)
        throw TextFileError("Cannot write file " + path + ": its text could not be read, so it is not written over");
    const WaitCursor waiting;
    DecodedText encoding = Format;
    if (options.asUtf8) {
        encoding.encoding = TextEncoding::Utf8;
        encoding.hasByteOrderMark = false;
        encoding.unreadTail.clear();
    }
    // Encoding comes first, so a character that does not fit leaves the file as it was.
    const std::optional<QByteArray> bytes = encodedText(document, groupsLines, encoding);
    if (!bytes)
        throw TextFileError("Cannot write file " + path + ": " + encodingName(encoding.encoding).toStdString()
            + " cannot hold some of its characters");
    if (path == Name) {
        TextFileBytes::write(path, origin, *bytes, options.outsideChanges);
        // Set only after the write, which throws on failure: a failed save keeps the old format.
        Format = encoding;
    } else {
        // A copy elsewhere: the open file keeps its format and origin, even when the copy is
        // UTF-8.
        TextFileBytes::write(path, *bytes);
    }
}
