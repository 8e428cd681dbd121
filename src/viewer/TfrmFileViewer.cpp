/*
 * Connects the menu, the find and replace dialogs and the window events to one text editor widget,
 * which holds the text and does the reading, searching and writing. A file comes in through
 * openAndSelect, which sets the path that Save later writes, and goes out through saveTo. Opening
 * another file, reopening in another encoding and closing first pass QuerySaveChanges, so a
 * cancelled question leaves the text as it was. Opens and saves run inside guarded, which turns
 * exceptions into error boxes. Font and window position are read from the settings at construction
 * and written back at destruction.
 */
#include "viewer/TfrmFileViewer.h"

#include "settings/IniBatch.h"
#include "settings/IniWriteError.h"
#include "ui_TfrmFileViewer.h"
#include "viewer/ChangedOnDiskError.h"
#include "viewer/EncodingStatus.h"
#include "viewer/FindDialog.h"
#include "viewer/OccurrencePlace.h"
#include "viewer/TextFileEditor.h"
#include "viewer/ViewerDialogs.h"
#include "widgets/DesignedLook.h"
#include "widgets/ErrorText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"
#include "widgets/WindowPlacement.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace {

namespace Preferences = EditorPreferencesSection;
namespace Position = EditorWindowPositionSection;
// Upper bound for a font size taken from the settings; FormCreate ignores a stored size outside 1
// to 1000.
constexpr int LargestFontSize = 1000;
// The position when the settings hold none: the constructor moves the window here, and FormCreate
// then uses pos() as its fallback.
constexpr int DesignedLeft = 213;
constexpr int DesignedTop = 204;

// Turns the dialog's flags into search choices, two of them inverted: without frFindNext the whole
// text is searched, and without frDown the search goes upward. For example, frDown | frMatchCase
// gives wholeText true, upward false, matchCase true and wholeWords false.
SearchChoices choicesFor(FindOptions options)
{
    SearchChoices choices;
    choices.wholeText = !options.testFlag(frFindNext);
    choices.upward = !options.testFlag(frDown);
    choices.matchCase = options.testFlag(frMatchCase);
    choices.wholeWords = options.testFlag(frWholeWord);
    return choices;
}

} // namespace

// The order matters: setupUi creates the editor and the menu items used by the later steps, both
// dialogs must exist before connectMenu connects their signals, and FormCreate comes last because
// it applies the settings to the finished window.
TfrmFileViewer::TfrmFileViewer(std::string iniFileName, MessageBoxes& messageBoxes,
    ViewerDialogs& viewerDialogs, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmFileViewer>())
    , boxes(messageBoxes)
    , dialogs(viewerDialogs)
    , ini(std::move(iniFileName))
{
    ui->setupUi(this);
    setFont(pixelFont(QStringLiteral("System"), 13));
    // The program ends when its main window closes, also while the viewer is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(DesignedLeft, DesignedTop);
    // Both dialogs have this window as parent, so Qt deletes them with it and the destructor need
    // not.
    FindDialog1 = new FindDialog(FindDialog::Kind::Find, this);
    ReplaceDialog1 = new FindDialog(FindDialog::Kind::Replace, this);
    connectMenu();
    encodingStatus = new EncodingStatus(*this);
    addEncodingMenu();
    FormCreate();
}

// The settings are written in the destructor's body, while ui, ini and the editor still exist. It
// is defined in this file because the header only declares the Ui class, and unique_ptr needs the
// full type to delete it.
TfrmFileViewer::~TfrmFileViewer()
{
    FormDestroy();
}

TextFileEditor& TfrmFileViewer::editor() const
{
    return *ui->OvcTextFileEditor1;
}

void TfrmFileViewer::connectMenu()
{
    // The handlers take no argument, so the checked state that triggered carries is dropped.
    const auto on = [this](QAction* action, void (TfrmFileViewer::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(ui->FileSave, &TfrmFileViewer::FileSaveClick);
    on(ui->SaveAs1, &TfrmFileViewer::SaveAs1Click);
    on(ui->Close1, &TfrmFileViewer::Close1Click);
    on(ui->Font1, &TfrmFileViewer::Font1Click);
    on(ui->Find1, &TfrmFileViewer::Find1Click);
    on(ui->FindAgain1, &TfrmFileViewer::FindAgain1Click);
    on(ui->Replace1, &TfrmFileViewer::Replace1Click);
    QAction* goToLine = ui->Search1->addAction(QStringLiteral("&Go to Line..."));
    goToLine->setObjectName(QStringLiteral("GoToLine1"));
    goToLine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    on(goToLine, &TfrmFileViewer::GoToLine1Click);
    TextFileEditor* editor = ui->OvcTextFileEditor1;
    // These edit commands go straight to the editor; no handler of this window runs for them.
    connect(ui->Undo1, &QAction::triggered, editor, &QPlainTextEdit::undo);
    connect(ui->Cut1, &QAction::triggered, editor, &TextFileEditor::cutSelection);
    connect(ui->Copy1, &QAction::triggered, editor, &TextFileEditor::copySelection);
    connect(ui->Paste1, &QAction::triggered, editor, &TextFileEditor::pasteText);
    connect(ui->Delete1, &QAction::triggered, editor, &TextFileEditor::deleteSelection);
    connect(editor, &TextFileEditor::ShowStatus, this, &TfrmFileViewer::OvcTextFileEditor1ShowStatus);
    // A second receiver of the same signal, because this one needs the line and column. The check
    // keeps a caret position out of the status while no file is open.
    connect(editor, &TextFileEditor::ShowStatus, this, [this, editor](int line, int column) {
        if (editor->isOpen())
            encodingStatus->showCaret(line, column);
    });
    connect(editor, &TextFileEditor::KeysDropped, this,
        [this](const QString& message) { boxes.ask(this, MessageKind::Information, message, {MessageButton::Ok}); });
    // Cut and Copy depend on the selection, so their state is renewed at each change of it.
    connect(editor, &QPlainTextEdit::selectionChanged, this, &TfrmFileViewer::UpdateEditMenu);
    // Copy and Cut fill the clipboard without moving the caret; Paste must follow at once.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmFileViewer::UpdateEditMenu);
    connect(FindDialog1, &FindDialog::OnFind, this, &TfrmFileViewer::FindDialog1Find);
    connect(ReplaceDialog1, &FindDialog::OnFind, this, &TfrmFileViewer::ReplaceDialog1Find);
    connect(ReplaceDialog1, &FindDialog::OnReplace, this, &TfrmFileViewer::ReplaceDialog1Replace);
}

void TfrmFileViewer::addEncodingMenu()
{
    ui->File1->addSeparator();
    QMenu* reopen = ui->File1->addMenu(QStringLiteral("Reopen With &Encoding"));
    reopen->setObjectName(QStringLiteral("ReopenWithEncoding1"));
    encodingChoices = new QActionGroup(this);
    for (const TextEncoding encoding : allEncodings()) {
        QAction* action = reopen->addAction(encodingName(encoding));
        action->setCheckable(true);
        // The encoding is kept as an int so that showEncoding can compare it with the editor's and
        // find the item to check.
        action->setData(int(encoding));
        encodingChoices->addAction(action);
        // The encoding is captured by value, since the loop variable is gone when the item is
        // chosen. Connecting to triggered rather than toggled matters: showEncoding calls
        // setChecked, which emits no triggered and so starts no reopening.
        connect(action, &QAction::triggered, this, [this, encoding] { ReopenWithEncoding(encoding); });
    }
}

// Brings the status display and the check marks in line with the editor. It has to run after each
// step that can change the open file or its encoding: open, reopen, save and close. With no file
// open, the format is passed as null and no item is checked.
void TfrmFileViewer::showEncoding()
{
    const bool open = editor().isOpen();
    encodingStatus->showFormat(open ? &editor().textFormat() : nullptr);
    if (open) {
        const CaretPlace::LineColumn caret = editor().caretLineColumn();
        encodingStatus->showCaret(caret.line, caret.column);
    }
    for (QAction* action : encodingChoices->actions())
        action->setChecked(open && action->data().toInt() == int(editor().textFormat().encoding));
}

// The text is read again, so changes not saved would be lost: the usual question first.
void TfrmFileViewer::ReopenWithEncoding(TextEncoding encoding)
{
    if (!editor().fileName().empty() && QuerySaveChanges())
        guarded([&] { editor().reopenAs(encoding); });
    // Runs also after a cancel or a failed read: the click has already moved the check mark, and
    // this puts it back on the encoding in use.
    showEncoding();
}

void TfrmFileViewer::FormCreate()
{
    TextFileEditor& text = editor();
    const IniContents stored = ini.read();
    // Colour, name and size are applied one at a time, and the font is fetched again after each,
    // so the next fallback and the next change start from what the editor holds by then.
    FixedFont font = text.fixedFont();
    font.colour = StoredColour::fromNumber(stored.readInteger(Preferences::FontColor, font.colour.number()));
    text.setFixedFont(font);
    font = text.fixedFont();
    font.name = QString::fromStdString(stored.readString(Preferences::FontName, font.name.toStdString()));
    text.setFixedFont(font);
    font = text.fixedFont();
    const int size = stored.readInteger(Preferences::FontSize, font.size);
    // A stored size of 0 or 5000 fails this test and leaves the editor's present size.
    if (size >= 1 && size <= LargestFontSize)
        font.size = size;
    text.setFixedFont(font);
    const int top = stored.readInteger(Position::Top, pos().y());
    const int left = stored.readInteger(Position::Left, pos().x());
    // Top is the y and left the x coordinate. The helper is used instead of move because a stored
    // position may lie off the present screens.
    moveWithinReach(*this, QPoint(left, top));
    UpdateEditMenu();
}

// Collects the font and position in one batch and writes them with a single call. A write error is
// shown here and goes no further, because this runs in the destructor, where an escaping exception
// would end the program.
void TfrmFileViewer::FormDestroy()
{
    const FixedFont& font = editor().fixedFont();
    IniBatch batch;
    batch.writeInteger(Preferences::FontColor, font.colour.number());
    batch.writeString(Preferences::FontName, font.name.toStdString());
    batch.writeInteger(Preferences::FontSize, font.size);
    batch.writeInteger(Position::Top, pos().y());
    batch.writeInteger(Position::Left, pos().x());
    try {
        ini.write(batch);
    } catch (const IniWriteError& error) {
        boxes.showError(this, QString::fromStdString(error.userMessage()));
    }
}

// True means only that no exception came out of the work. Work that returns early, as in saveTo
// when the user declines to overwrite, also gives true.
template <typename Work> bool TfrmFileViewer::guarded(Work&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        boxes.showError(this, errorText(error));
        return false;
    }
}

bool TfrmFileViewer::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // The base class still has to handle the event; the menu update is only an addition to it.
    return QMainWindow::event(event);
}

void TfrmFileViewer::FormActivate()
{
    UpdateEditMenu();
}

// An ignored event keeps the window and its text. Otherwise the editor is closed before
// showEncoding, which then finds no open file and clears the display, and the two dialogs are
// closed so that they don't stay behind without their window.
void TfrmFileViewer::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    editor().close();
    showEncoding();
    FindDialog1->close();
    ReplaceDialog1->close();
    event->accept();
}

bool TfrmFileViewer::FormCloseQuery()
{
    return QuerySaveChanges();
}

bool TfrmFileViewer::QuerySaveChanges()
{
    if (!editor().isModified())
        return true;
    // The question can come from opening a file in another window, so this one is raised first to
    // show which text is meant.
    bringToFront(*this);
    const QString text = QStringLiteral("Information has changed in ") + windowTitle()
        + QStringLiteral("!\nDo you want to save changes?");
    switch (boxes.ask(this, MessageKind::Warning, text, {MessageButton::Yes, MessageButton::No, MessageButton::Cancel})) {
    case MessageButton::Yes:
        // Yes counts as permission only if the save succeeds; after a failed or declined save the
        // caller must keep the text.
        return saveTo(captionPath);
    case MessageButton::No:
        return true;
    default:
        return false;
    }
}

bool TfrmFileViewer::openListedFile(const std::string& path, const QString& searchText, bool ignoreCase,
    SearchType searchType)
{
    const LetterCase letterCase = ignoreCase ? LetterCase::Folded : LetterCase::AsStored;
    // The lambda is run by openAndSelect after the file has been opened. Computing the place
    // earlier would use the text format of the file shown before.
    return openAndSelect(path, searchText, ignoreCase, [&] {
        return OccurrencePlace::first(path, searchText.toStdString(), searchType, letterCase, editor().textFormat());
    });
}

bool TfrmFileViewer::openListedFileAt(const std::string& path, const QString& searchText, bool ignoreCase, int line,
    int column, int length)
{
    const TextPlace place{std::uint64_t(std::max(line, 1)), std::size_t(std::max(column, 0)), std::size_t(std::max(length, 0))};
    return openAndSelect(path, searchText, ignoreCase, [&] { return OccurrencePlace::of(path, place, editor().textFormat()); });
}

bool TfrmFileViewer::openAndSelect(const std::string& path, const QString& searchText, bool ignoreCase,
    const std::function<std::optional<ShownPlace>()>& place)
{
    if (!QuerySaveChanges())
        return false;
    captionPath = path;
    setWindowTitle(pathToText(path));
    editor().setFileName(path);
    const bool opened = guarded([this] { editor().open(); });
    // Comes before the return for a failed open, so the status and the check marks are right in
    // that case too.
    showEncoding();
    if (!opened)
        return false;
    FindDialog1->setFindText(searchText);
    // These options replace those of the last search, so Find starts downward and with the letter
    // case rule of the search that listed the file. frFindNext is absent until Find Again adds it.
    FindDialog1->setOptions(ignoreCase ? FindOptions(frDown) : FindOptions(frDown | frMatchCase));
    // The place is the file's: text with unsaved edits, kept from before, is another's.
    if (const std::optional<ShownPlace> shown = editor().isModified() ? std::nullopt : place())
        editor().selectPlace(*shown);
    bringToFront(*this);
    // Also from the menu bar, which keeps the keyboard after a menu was left with Escape.
    editor().setFocus(Qt::OtherFocusReason);
    editor().showSelectionCentred();
    return true;
}

// Saves in up to three steps: a question if the encoding can't hold the text, a first write that
// respects outside changes, and a second write if the user agrees to overwrite them. The result
// comes from the editor's modified mark, not from the answers given.
bool TfrmFileViewer::saveTo(const std::string& path)
{
    SaveOptions options;
    if (!path.empty() && !editor().fitsItsEncoding()) {
        const QString question = QStringLiteral("This file is saved as ") + encodingName(editor().textFormat().encoding)
            + QStringLiteral(", which cannot hold some of its characters. Save it as UTF-8 instead?");
        if (boxes.ask(this, MessageKind::Confirmation, question,
                {MessageButton::Yes, MessageButton::No, MessageButton::Cancel})
            != MessageButton::Yes)
            return false;
        // Set in the local options, so the consent holds for this save only, including its second
        // attempt.
        options.asUtf8 = true;
    }
    const bool wrote = guarded([&] {
        try {
            editor().saveTo(path, options);
        } catch (const ChangedOnDiskError&) {
            // Caught inside the guarded work, so that this case becomes a question instead of an
            // error box. An exception from the second saveTo still reaches guarded and is shown
            // there.
            const QString question = QStringLiteral("The file has been changed on disk since it was opened. "
                                                    "Overwrite it?");
            if (boxes.ask(this, MessageKind::Warning, question, {MessageButton::Yes, MessageButton::No})
                != MessageButton::Yes)
                return;
            options.outsideChanges = TextFileBytes::OutsideChanges::Overwrite;
            editor().saveTo(path, options);
        }
    });
    showEncoding();
    // Only a save that wrote the text clears the mark.
    const bool saved = !editor().isModified();
    if (wrote && saved && !path.empty())
        emit fileSaved(path);
    return saved;
}

void TfrmFileViewer::FileSaveClick()
{
    saveTo(captionPath);
}

void TfrmFileViewer::SaveAs1Click()
{
    // The name chosen last is offered again; the folder of the captioned file serves only while
    // there is no such name.
    const std::optional<std::string> name
        = dialogs.chooseSaveName(this, lastSaveAsName, std::filesystem::path(captionPath).parent_path());
    if (!name)
        return;
    // Remembered before the save, so the name is offered again even if writing fails. captionPath
    // is not changed here: a later Save still goes to the file in the caption.
    lastSaveAsName = *name;
    saveTo(*name);
}

void TfrmFileViewer::Close1Click()
{
    close();
}

void TfrmFileViewer::Font1Click()
{
    // Works on a copy of the present font, so cancelling changes nothing in the editor.
    FixedFont font = editor().fixedFont();
    const std::optional<FontChoice> chosen = dialogs.chooseFont(this, font.renderedFont(), font.colour);
    if (!chosen)
        return;
    font.colour = chosen->colour;
    font.takeFrom(chosen->font);
    editor().setFixedFont(font);
}

void TfrmFileViewer::OvcTextFileEditor1ShowStatus()
{
    UpdateEditMenu();
}

void TfrmFileViewer::UpdateEditMenu()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // mimeData may return null, so the pointer is tested before hasText is called.
    ui->Paste1->setEnabled(clipboard && clipboard->hasText());
    ui->Cut1->setEnabled(editor().hasSelection());
    ui->Copy1->setEnabled(editor().hasSelection());
    ui->Undo1->setEnabled(editor().canUndo());
}

void TfrmFileViewer::showCantFind(const QString& text)
{
    boxes.ask(this, MessageKind::Information, QStringLiteral("Couldn't find \"") + text + QLatin1Char('"'),
        {MessageButton::Ok});
}

void TfrmFileViewer::DoFind(const QString& text, FindOptions options)
{
    if (!editor().search(text, choicesFor(options)))
        showCantFind(text);
}

void TfrmFileViewer::DoReplace()
{
    const FindOptions options = ReplaceDialog1->Options();
    const QString text = ReplaceDialog1->FindText();
    if (options.testFlag(frReplace)) {
        // A negative result means that the text was not found.
        if (editor().replace(text, ReplaceDialog1->ReplaceText(), choicesFor(options), false) < 0)
            showCantFind(text);
        return;
    }
    const std::optional<ReplaceAll::Outcome> outcome = editor().replaceEvery(text, ReplaceDialog1->ReplaceText(),
        choicesFor(options));
    // Without an outcome there is no count to report, so no message appears.
    if (!outcome)
        return;
    // Tested before the count of occurrences found, so that a stopped run is not reported as text
    // that could not be found. The L in %L1 groups digits by locale: 1200 of 5000 reads as 1,200
    // of 5,000 in English.
    if (outcome->stopped)
        boxes.ask(this, MessageKind::Information,
            outcome->replaced == 0 ? QStringLiteral("Replace All was stopped before it replaced anything.")
                                   : QStringLiteral("Replace All was stopped: %L1 of %L2 occurrences were replaced. "
                                                    "Undo takes them back.")
                                         .arg(outcome->replaced)
                                         .arg(outcome->found),
            {MessageButton::Ok});
    else if (outcome->found == 0)
        showCantFind(text);
}

void TfrmFileViewer::placeDialog(FindDialog& dialog)
{
    // A dialog not shown yet has no size of its own to keep within reach.
    if (!dialog.isVisible())
        dialog.adjustSize();
    // With the window at 213, 204 the dialog is aimed at 223, 244, a little inside the window's
    // top left corner.
    moveWithinReach(dialog, pos() + QPoint(10, 40));
}

void TfrmFileViewer::Find1Click()
{
    placeDialog(*FindDialog1);
    FindDialog1->Execute();
}

// The last line is known once the whole file is in: it waits for the load, as Save does.
void TfrmFileViewer::GoToLine1Click()
{
    if (!editor().isOpen() || !editor().finishLoading())
        return;
    const std::optional<int> line = dialogs.chooseLine(this, editor().caretLineColumn().line, editor().lineCount());
    if (line)
        editor().goToLine(*line);
}

void TfrmFileViewer::FindAgain1Click()
{
    // The flag makes choicesFor turn wholeText off. It is stored in the dialog, so Replace1Click
    // copies it along with the other options.
    FindDialog1->addOption(frFindNext);
    DoFind(FindDialog1->FindText(), FindDialog1->Options());
}

void TfrmFileViewer::Replace1Click()
{
    placeDialog(*ReplaceDialog1);
    // Each opening overwrites the replace dialog's search text and options with those of the find
    // dialog, so both start from the same search.
    ReplaceDialog1->setFindText(FindDialog1->FindText());
    ReplaceDialog1->setOptions(FindDialog1->Options());
    ReplaceDialog1->Execute();
}

void TfrmFileViewer::FindDialog1Find()
{
    DoFind(FindDialog1->FindText(), FindDialog1->Options());
    // The dialog closes after one search, whether or not it found anything; Find Again continues
    // from its stored text and options.
    FindDialog1->close();
}

void TfrmFileViewer::ReplaceDialog1Find()
{
    ReplaceDialog1->addOption(frFindNext);
    DoFind(ReplaceDialog1->FindText(), ReplaceDialog1->Options());
}

void TfrmFileViewer::ReplaceDialog1Replace()
{
    // Added before DoReplace reads the options, so neither a single replacement nor Replace All is
    // asked to cover the whole text.
    ReplaceDialog1->addOption(frFindNext);
    DoReplace();
    // Replace All finishes the dialog's work, even when stopped; after a single replacement it
    // stays open for the next one.
    if (ReplaceDialog1->Options().testFlag(frReplaceAll))
        ReplaceDialog1->close();
}
