#pragma once

#include "text/TextFileCodec.h"
#include "viewer/TextFileBytes.h"

#include <QByteArray>

#include <optional>
#include <string>

class QTextBlock;
class QTextDocument;

// How the viewer's editor saves its text.
struct SaveOptions {
    // A file in an encoding that cannot hold its text is written as UTF-8, and is a UTF-8 file
    // from then on.
    bool asUtf8 = false;
    TextFileBytes::OutsideChanges outsideChanges = TextFileBytes::OutsideChanges::Refuse;
};

// The file behind the viewer's editor: its name, where it was read, its encoding and line ends,
// and the bytes its text is written back as. Read and write errors throw TextFileError.
class EditorFile {
public:
    // A file's bytes and what they were read as.
    struct Contents {
        TextFileBytes::Read file;
        DecodedText examined;
    };

    const std::string& name() const { return Name; }
    void setName(const std::string& path) { Name = path; }
    bool isOpen() const { return IsOpen; }
    const DecodedText& format() const { return Format; }

    // Reads the named file, its encoding found from its bytes.
    Contents read() const;
    // Reads the named file in the chosen encoding, throwing when its bytes are no text in it
    // that can be written back as it is.
    Contents readAs(TextEncoding encoding) const;
    // The text read is shown from now on; its origin is where Save writes.
    void opened(const DecodedText& examined, FileOrigin origin);
    void closed();

    // Writes the document's text to `path` (see TextFileEditor::saveTo); groupsLines when a
    // block's U+2028 are line ends (see BlockBuilder).
    void write(const QTextDocument& document, bool groupsLines, const std::string& path, SaveOptions options);
    // False for a text given characters that the file's encoding cannot hold.
    bool fitsItsEncoding(const QTextDocument& document, bool groupsLines) const;

private:
    LineEnd lineEndAfter(const QTextBlock& block) const;
    std::optional<QByteArray> encodedText(const QTextDocument& document, bool groupsLines, const DecodedText& encoding) const;

    std::string Name;
    bool IsOpen = false;
    DecodedText Format; // the open file's encoding and line ends; its text is not kept
    FileOrigin origin;  // where the open file was read, which Save writes
};
