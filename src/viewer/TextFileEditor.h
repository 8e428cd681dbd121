#pragma once

#include "scan/ShownPlace.h"
#include "text/TextFileCodec.h"
#include "viewer/CaretPlace.h"
#include "viewer/EditorFile.h"
#include "viewer/EditorFind.h"
#include "viewer/FixedFont.h"
#include "viewer/ReplaceAll.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <memory>
#include <optional>
#include <string>

class DocumentLoader;
class HeldKeys;
class QTimer;

// The viewer's editor: one text file, read whole, edited and written back byte for byte where
// the text was not changed (see EditorFile), with find and replace (see EditorFind). Read and
// write errors throw TextFileError.
class TextFileEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextFileEditor(QWidget* parent = nullptr);
    ~TextFileEditor() override;

    const std::string& fileName() const { return file.name(); }
    // Binds another file, dropping the text of the one bound before, unsaved; the path bound
    // already (compared exactly) changes nothing.
    void setFileName(const std::string& path);
    bool isOpen() const { return file.isOpen(); }
    // A long file is shown once its first part is in; the rest follows while the window waits
    // for input, read-only but navigable by keyboard. Every command that needs the whole text
    // waits for it first (see LoadWait) and is dropped when the user cancels the wait.
    // The lines of the part loaded, and the caret's line and column as the file has them.
    int lineCount();
    CaretPlace::LineColumn caretLineColumn();
    bool isLoading() const { return loader != nullptr; }
    // False when the user cancelled the wait, or the file was closed meanwhile.
    bool finishLoading();
    // Reads the whole bound file; does nothing when it is open already. A read error leaves the
    // editor empty and closed.
    void open();
    // Reads the bound file again in the chosen encoding, which Save then writes; the text
    // shown stays, unsaved changes included, when the file's bytes are no text in it that can
    // be written back as it is (TextFileError).
    void reopenAs(TextEncoding encoding);
    void close();
    // The open file's encoding and line ends.
    const DecodedText& textFormat() const { return file.format(); }
    // Writes the text to `path`, keeping the file's encoding, byte-order mark, line ends, mode,
    // owner and links (see FileOverwrite). The bound file is written where it was read, and
    // throws ChangedOnDiskError, writing nothing, when another program changed it since, unless
    // the options say to overwrite it; another path is written through the links it holds now.
    // An empty path writes nothing; an editor whose file could not be read, or whose text its
    // encoding cannot hold, refuses to write.
    void saveTo(const std::string& path, SaveOptions options = {});
    // False for a file given characters that its encoding cannot hold.
    bool fitsItsEncoding() const;

    bool isModified() const;
    bool hasSelection() const;
    void copySelection();
    void cutSelection();
    void pasteText();
    void deleteSelection();
    bool canUndo() const;

    // True when found (the occurrence is then selected and shown); an empty text counts as found,
    // and so does a search whose wait for the rest of the file was cancelled.
    bool search(const QString& text, const SearchChoices& choices) { return finder.search(text, choices); }
    // Selects a place of a file just opened, shown centred; one beyond the part loaded yet is
    // selected when the load gets there, unless the caret was moved meanwhile.
    void selectPlace(const ShownPlace& place);
    // The number of replacements, or -1 when the text occurs nowhere in the searched range.
    int replace(const QString& text, const QString& replacement, const SearchChoices& choices, bool replaceAll)
    {
        return finder.replace(text, replacement, choices, replaceAll);
    }
    // Replace All, which the user can stop (see ReplaceAll). Nothing for an empty text, while
    // one runs already, or when the wait for the rest of the file was cancelled.
    std::optional<ReplaceAll::Outcome> replaceEvery(const QString& text, const QString& replacement, const SearchChoices& choices)
    {
        return finder.replaceEvery(text, replacement, choices);
    }

    // Puts the caret at the start of the file's line (from 1; see CaretPlace), shown as a place is.
    void goToLine(int line);
    // The caret's row in the middle of the view, and the whole selection where it fits in the
    // width; also for a window just shown, whose editor had no size yet when the caret was placed.
    void showSelectionCentred();

    const FixedFont& fixedFont() const { return Font; }
    // A name that is not an installed fixed-pitch family leaves the previous name in force.
    void setFixedFont(const FixedFont& font);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

signals:
    // Raised whenever the caret moves or the text changes: the caret's line and column as the
    // file has them (see CaretPlace).
    void ShowStatus(int line, int column);
    // Keys given while the file loaded were not applied, because the user cancelled the wait.
    void KeysDropped(const QString& message);

private:
    void replaceDocument(QTextDocument* fresh);
    void load(EditorFile::Contents contents);
    void contentsChange();
    void showCaretPlace();

    void addLoadedPart();
    void selectPendingPlace();
    void endLoading();

    EditorFile file;
    FixedFont Font;
    QTextDocument* ownDocument = nullptr;
    CaretPlace caretPlace;
    EditorFind finder{*this, caretPlace};
    std::unique_ptr<DocumentLoader> loader;
    QTimer* loadTimer = nullptr;
    bool appending = false;         // the loader is adding text: no user change
    bool waitingForLoad = false;    // a command waits for the load; another one cannot
    bool waitingKey = false;        // the command that waits is a key
    HeldKeys* heldKeys = nullptr;   // the keys given meanwhile
    QElapsedTimer sinceDoubleClick; // for a third click
    QPoint doubleClickPoint;
    unsigned documentNumber = 0;            // counts the documents shown, so that a wait sees a close
    std::optional<ShownPlace> pendingPlace; // to select once loaded
    std::optional<qreal> pageCaretY;        // kept from one page key to the next (see PageKeys)
    std::optional<qreal> lineCaretX;        // kept from one Up or Down to the next (see LongLineKeys)
    bool groupsLines = false;               // U+2028 in a block is a line end, not a character (see BlockBuilder)
};
