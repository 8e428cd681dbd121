/*
 * Shows one file in a plain text widget, fills it part by part and routes keys, mouse, clipboard
 * and menu through helpers that know lines apart from text blocks. Opening reads the bytes, puts a
 * first part into a fresh document and leaves the rest to a timer; until the loader is gone the
 * editor is read-only. Commands that need the whole text call finishLoading first and give up when
 * it returns false. Each load or close swaps the document through replaceDocument, which keeps the
 * finder, the caret place and groupsLines in step with it.
 */
#include "viewer/TextFileEditor.h"

#include "viewer/DocumentLoader.h"
#include "viewer/EditorLayout.h"
#include "viewer/HeldKeys.h"
#include "viewer/LineKeys.h"
#include "viewer/LinePieces.h"
#include "viewer/LoadWait.h"
#include "viewer/LongLineKeys.h"
#include "viewer/PageKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {

constexpr char16_t LineSeparator = u'\u2028';

} // namespace

TextFileEditor::TextFileEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The selection stays drawn while a find dialog has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextFileEditor::showCaretPlace);
    // A caret move from elsewhere ends a run of page or arrow keys, so the remembered position
    // goes. The signal also comes for the moves those keys make, so a helper has to store its
    // value after moving the caret.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        pageCaretY.reset();
        lineCaretX.reset();
    });
    connect(this, &QPlainTextEdit::textChanged, this, &TextFileEditor::showCaretPlace);
    heldKeys = new HeldKeys(*this);
    loadTimer = new QTimer(this);
    // With an interval of 0 the timer fires when the event loop has handled its waiting events, so
    // loading goes on between the user's actions.
    loadTimer->setInterval(0);
    connect(loadTimer, &QTimer::timeout, this, &TextFileEditor::addLoadedPart);
    replaceDocument(new QTextDocument(this));
    setFixedFont(Font);
}

TextFileEditor::~TextFileEditor() = default;

void TextFileEditor::setFileName(const std::string& path)
{
    if (path == file.name())
        return;
    close();
    file.setName(path);
}

// Takes over `fresh` and deletes the document shown before. groupsLines must already describe the
// new text, because the finder and the caret place receive it here. They are switched before
// setDocument, so that a slot it sets off does not ask them about the old text, and the old
// document goes last, when nothing here uses it any more.
void TextFileEditor::replaceDocument(QTextDocument* fresh)
{
    if (!qobject_cast<EditorLayout*>(fresh->documentLayout()))
        fresh->setDocumentLayout(new EditorLayout(fresh));
    QTextDocument* previous = ownDocument;
    finder.setDocument(*fresh, groupsLines);
    caretPlace.setDocument(*fresh, groupsLines);
    setDocument(fresh);
    ownDocument = fresh;
    ++documentNumber;
    pendingPlace.reset();
    const bool large = previous && previous->blockCount() > EditorLayout::MostBlocksLaidOutAtOnce;
    delete previous;
    // The millions of small blocks of a large file, given back to the allocator, would stay
    // with the process.
    if (large)
        ::malloc_trim(0);
    // Connected anew for each document, as the earlier connections ended with the old one.
    connect(fresh, &QTextDocument::contentsChanged, this, &TextFileEditor::contentsChange);
    connect(fresh, &QTextDocument::contentsChange, this, [this](int position, int, int) { caretPlace.changedAt(position); });
    setFixedFont(Font);
}

void TextFileEditor::open()
{
    if (file.isOpen())
        return;
    // Closing comes before reading, so that a read that throws leaves an empty editor. reopenAs
    // has the opposite order: its read may throw while the shown text is still in place.
    close();
    load(file.read());
}

void TextFileEditor::reopenAs(TextEncoding encoding)
{
    EditorFile::Contents contents = file.readAs(encoding);
    close();
    load(std::move(contents));
}

void TextFileEditor::load(EditorFile::Contents contents)
{
    // The first part goes in before the document has a layout and before the editor shows it:
    // laid out and shown while it fills, a document takes half again as long.
    auto* fresh = new QTextDocument(this);
    fresh->setDefaultFont(font());
    // Undo stays off during the whole load, or the user could undo the parts of the file itself.
    // It comes back below for a file done in one part, otherwise in endLoading.
    fresh->setUndoRedoEnabled(false);
    auto filling = std::make_unique<DocumentLoader>(*fresh, std::move(contents.file.bytes), contents.examined);
    filling->addNextPart();
    // Asked once the first part is in, and before replaceDocument passes the answer on.
    groupsLines = filling->groupsLines();
    replaceDocument(fresh);
    if (!filling->isDone()) {
        loader = std::move(filling);
        setReadOnly(true);
        // setReadOnly resets the interaction flags and takes keyboard navigation away, so the flag
        // is added after it.
        setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
        loadTimer->start();
    } else {
        fresh->setUndoRedoEnabled(true);
    }
    file.opened(contents.examined, std::move(contents.file.origin));
    document()->setModified(false);
}

void TextFileEditor::addLoadedPart()
{
    if (!loader)
        return;
    // While this is set, contentsChange leaves the finder alone; the finder forgets its text once
    // per part instead of at each insertion.
    appending = true;
    loader->addNextPart();
    appending = false;
    finder.forgetText();
    document()->setModified(false);
    // Must come before endLoading, because selectPendingPlace reads the loader that endLoading
    // destroys.
    selectPendingPlace();
    if (loader->isDone())
        endLoading();
}

// Returns true at once when nothing is loading. The wait runs events, so another command can
// arrive meanwhile; it gets false and is dropped. The file can also be closed or replaced during
// the wait, so callers must look at the selection and the read-only state afterwards, not before.
bool TextFileEditor::finishLoading()
{
    if (!loader)
        return true;
    if (waitingForLoad)
        return false;
    waitingForLoad = true;
    // The wait adds the parts itself, one between two turns of the event loop.
    loadTimer->stop();
    const unsigned waitingFor = documentNumber;
    heldKeys->hold();
    const bool finished = LoadWait::run(
        this, [&] { return documentNumber != waitingFor || !loader; },
        [&] {
            addLoadedPart();
            return loader ? loader->fractionDone() : 1.0;
        });
    waitingForLoad = false;
    // After a cancel the loader is still there, and the rest of the file goes on loading in the
    // background.
    if (loader)
        loadTimer->start();
    // If document 3 was waited for and a close made it 4, the result is false even though the wait
    // itself ended well: the command was meant for the other text.
    const bool waitedFor = finished && documentNumber == waitingFor;
    if (waitedFor) {
        heldKeys->giveSoon();
    } else if (heldKeys->drop() || waitingKey) {
        // The key that began the wait is not among the held ones, so its loss is reported even
        // when no other key was typed.
        waitingKey = false;
        emit KeysDropped(QStringLiteral("Reading the rest of the file was cancelled: the keys typed meanwhile were not applied."));
    }
    return waitedFor;
}

void TextFileEditor::endLoading()
{
    loadTimer->stop();
    loader.reset();
    document()->setUndoRedoEnabled(true);
    setReadOnly(false);
}

void TextFileEditor::selectPendingPlace()
{
    // A place with loadedBy 5000 waits while 4096 bytes are in. Once the loader is done the place
    // is tried whatever the count says.
    if (!pendingPlace || (!loader->isDone() && loader->loadedBytes() < qsizetype(pendingPlace->loadedBy)))
        return;
    const ShownPlace place = *pendingPlace;
    pendingPlace.reset();
    const QTextCursor caret = textCursor();
    // A caret at 0 without a selection is taken as not moved by the user; otherwise the place is
    // given up.
    if (caret.position() == 0 && !caret.hasSelection() && finder.selectInLine(place.line, place.column, place.length))
        showSelectionCentred();
}

// Offers the key to one handler after another, and the first that takes it ends the matter.
// Loading comes first, since edits and a jump to the end need the whole text; the base class gets
// what is left.
void TextFileEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool edits = !event->text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete
        || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool toTheEnd = event->matches(QKeySequence::MoveToEndOfDocument)
        || event->matches(QKeySequence::SelectEndOfDocument);
    if (loader && (edits || toTheEnd)) {
        waitingKey = true;
        const bool loaded = finishLoading();
        waitingKey = false;
        if (!loaded)
            return;
    }
    // Insert switches between inserting and overwriting, as it does in most text editors.
    if (key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        return;
    }
    // A new line never continues a long line's pieces, and Shift+Return breaks the line as
    // Return does instead of putting a line separator character into it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !isReadOnly()) {
        LineKeys(*this, groupsLines).insertLines(QStringLiteral("\n"));
        return;
    }
    if (PageKeys::isPageKey(event)) {
        ensureCursorVisible();
        const QTextBlock top = firstVisibleBlock();
        // Read after ensureCursorVisible, which may scroll. The difference is how many rows of the
        // top block lie above the view: a scroll value of 120 with first line number 118 gives 2.
        PageKeys(*this, top, verticalScrollBar()->value() - top.firstLineNumber()).move(event, pageCaretY);
        return;
    }
    if (LongLineKeys(*this, groupsLines).move(event, lineCaretX))
        return;
    if (isReadOnly()) {
        if (!LineKeys(*this, groupsLines).moveInLine(event))
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    LineKeys lines(*this, groupsLines);
    if (lines.moveInLine(event))
        return;
    switch (lines.editInLine(event)) {
    case LineKeys::Outcome::Done:
        return;
    // Overwriting is off for this one key, so that the base class inserts the character and does
    // not replace the one after the caret.
    case LineKeys::Outcome::InsertInstead:
        setOverwriteMode(false);
        QPlainTextEdit::keyPressEvent(event);
        setOverwriteMode(true);
        return;
    case LineKeys::Outcome::NotMine:
        if (!lines.joinLines(event))
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
}

void TextFileEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        sinceDoubleClick.start();
        doubleClickPoint = event->globalPosition().toPoint();
    }
}

// A third click selects the line with its line end, as a plain editor selects its block.
void TextFileEditor::mousePressEvent(QMouseEvent* event)
{
    // The third click must come soon and close by: with a drag distance of 10, a shift of 4 and 3
    // pixels counts (7), one of 6 and 5 does not (11).
    const bool tripleClick = event->button() == Qt::LeftButton && sinceDoubleClick.isValid()
        && sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
        && (event->globalPosition().toPoint() - doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    // Cleared by every press, so a fourth click starts afresh.
    sinceDoubleClick.invalidate();
    if (!tripleClick) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // The editor selects the whole block and scrolls to its end.
    const int position = cursorForPosition(event->position().toPoint()).position();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    QPlainTextEdit::mousePressEvent(event);
    LineKeys(*this, groupsLines).selectLine(position);
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
    ensureCursorVisible();
}

void TextFileEditor::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText() || source->text().isEmpty())
        return;
    LineKeys(*this, groupsLines).insertLines(source->text());
}

// The breaks between the pieces of a long line are not copied.
QMimeData* TextFileEditor::createMimeDataFromSelection() const
{
    const QTextCursor caret = textCursor();
    const int start = caret.selectionStart();
    const int end = caret.selectionEnd();
    QString text;
    // The block that starts exactly at the selection's end is visited too: it adds no characters,
    // but the line end before it was selected and must be copied.
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && !LinePieces::continuesLine(block))
            text.append(QLatin1Char('\n'));
        // Clips the selection to this block, leaving out its end mark. With blocks "abc" at 0 and
        // "defg" at 4, a selection from 1 to 6 takes 1 to 3, then 0 to 2, and gives "bc", a line
        // end and "de".
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        text.append(QStringView(block.text()).mid(from, to - from));
    }
    if (groupsLines)
        text.replace(QChar(LineSeparator), QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// Drops the text without asking about unsaved changes. The loader goes before the document it
// fills is deleted, and groupsLines is cleared before replaceDocument hands it on.
void TextFileEditor::close()
{
    loadTimer->stop();
    groupsLines = false;
    loader.reset();
    setReadOnly(false);
    file.closed();
    replaceDocument(new QTextDocument(this));
}

CaretPlace::LineColumn TextFileEditor::caretLineColumn() { return caretPlace.of(textCursor().position()); }

void TextFileEditor::showCaretPlace()
{
    const CaretPlace::LineColumn place = caretLineColumn();
    emit ShowStatus(place.line, place.column);
}

int TextFileEditor::lineCount() { return caretPlace.lineCount(); }

void TextFileEditor::contentsChange()
{
    if (!appending)
        finder.forgetText();
}

bool TextFileEditor::fitsItsEncoding() const { return file.fitsItsEncoding(*document(), groupsLines); }

void TextFileEditor::saveTo(const std::string& path, SaveOptions options)
{
    if (path.empty())
        return;
    // Writing earlier would cut the file down to the part loaded so far. A cancelled wait returns
    // without an error and writes nothing.
    if (!finishLoading())
        return;
    file.write(*document(), groupsLines, path, options);
    // Skipped when the write throws, so the text still counts as modified.
    document()->setModified(false);
}

bool TextFileEditor::isModified() const { return document()->isModified(); }
bool TextFileEditor::hasSelection() const { return textCursor().hasSelection(); }
bool TextFileEditor::canUndo() const { return !isReadOnly() && document()->isUndoAvailable(); }

void TextFileEditor::copySelection()
{
    if (hasSelection())
        copy();
}

void TextFileEditor::cutSelection()
{
    if (!finishLoading())
        return;
    if (!hasSelection() || isReadOnly())
        return;
    copy();
    LineKeys(*this, groupsLines).removeSelection();
}

void TextFileEditor::pasteText()
{
    if (!finishLoading())
        return;
    if (canPaste() && !isReadOnly())
        paste();
}

void TextFileEditor::deleteSelection()
{
    if (!finishLoading())
        return;
    if (!hasSelection() || isReadOnly())
        return;
    LineKeys(*this, groupsLines).removeSelection();
}

// The menu's Cut and Delete keep the ends of the lines they join, as the keys do.
void TextFileEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String("edit-cut") && name != QLatin1String("edit-delete"))
            continue;
        // Removes the menu's own handlers, which would otherwise run as well and take the text out
        // a second time.
        action->disconnect();
        connect(action, &QAction::triggered, this,
            name == QLatin1String("edit-cut") ? &TextFileEditor::cutSelection : &TextFileEditor::deleteSelection);
    }
    menu->exec(event->globalPos());
}

// A refused name falls back to the previous one, while the other settings of the given font still
// apply. Also run for each new document, which needs the font and the colours set again.
void TextFileEditor::setFixedFont(const FixedFont& font)
{
    const QString previousName = Font.name;
    Font = font;
    if (!FixedFont::isAcceptableName(Font.name))
        Font.name = previousName;
    const QFont shown = Font.renderedFont();
    setFont(shown);
    // Setting the same font again would lay the whole text out again.
    if (document()->defaultFont() != shown)
        document()->setDefaultFont(shown);
    QPalette colours = palette();
    // A system colour is the desktop's, not the one this editor was given before.
    const QColor text = Font.colour.colourIn(QApplication::palette(this));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Text, text);
    setPalette(colours);
    // Tab stops stand 8 spaces apart: a space 7.5 wide gives 60.
    setTabStopDistance(8 * QFontMetricsF(shown).horizontalAdvance(QLatin1Char(' ')));
}

void TextFileEditor::showSelectionCentred()
{
    QScrollBar* across = horizontalScrollBar();
    // Starts from the left edge, so that the view moves sideways only as far as the selection
    // needs.
    across->setValue(0);
    centerCursor();
    QTextCursor start(document());
    start.setPosition(textCursor().selectionStart());
    const int left = cursorRect(start).left();
    const int right = cursorRect().right();
    const int width = viewport()->width();
    // A selection as wide as the view cannot be shown whole, so no further sideways scrolling is
    // done.
    if (right - left >= width)
        return;
    // In a view 800 wide, a selection from 900 to 1000 scrolls by 1000 - 800 + 1 = 201, which puts
    // its right edge at 799, the last visible column.
    if (left < 0)
        across->setValue(across->value() + left);
    else if (right >= width)
        across->setValue(across->value() + right - width + 1);
}

void TextFileEditor::goToLine(int line)
{
    if (finder.selectInLine(line, 0, 0))
        showSelectionCentred();
}

void TextFileEditor::selectPlace(const ShownPlace& place)
{
    // A newer request replaces one still waiting, even when the new place can be selected at once.
    pendingPlace.reset();
    if (loader && loader->loadedBytes() < qsizetype(place.loadedBy))
        pendingPlace = place;
    else if (finder.selectInLine(place.line, place.column, place.length))
        showSelectionCentred();
}
