/*
 * Runs a file viewer window against real files in temporary folders and checks its settings,
 * questions, saving, encodings, searching and focus. Most tests use Viewer, which scripts the
 * answers to message boxes and dialogs and records the boxes shown; a few use the real dialogs and
 * answer them from a timer. A typical test writes a file, opens it in the window, edits it, sets
 * the answers, triggers a menu action by its object name, and then compares boxes, editor and
 * disk. Settings are written when the window is destroyed, so a test destroys it before it reads
 * them.
 */
#include "settings/IniFile.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TemporaryDirectory.h"
#include "support/TestFiles.h"
#include "viewer/FindDialog.h"
#include "viewer/StoredColour.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"
#include "viewer/ViewerDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

namespace {

// A viewer over a settings file and a few text files of its own, its boxes and dialogs scripted.
struct Viewer {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes while its boxes, its dialogs and the folder it writes its settings to still
    // exist.
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    std::unique_ptr<TfrmFileViewer> window;

    // The window is built over a folder without a settings file, so a fresh Viewer shows the
    // defaults.
    Viewer() { start(); }
    std::string iniPath() const { return dir.filePath("rummagew.INI").toStdString(); }
    void start() { window = std::make_unique<TfrmFileViewer>(iniPath(), boxes, dialogs); }
    void restart()
    {
        // The old window has to go first. Assigning a new one straight away would build it before
        // the old one is destroyed, and it would read the settings before they were written.
        window.reset();
        start();
    }
    QString ini() const { return read("rummagew.INI"); }
    // The name may hold a folder, as in "sub/f.txt". The full path comes back as the byte string
    // that openListedFile takes. Calling it again for an open file plays a change made from
    // outside.
    std::string file(const QString& name, const QByteArray& content)
    {
        writeTestFile(dir.path(), name, content);
        return dir.filePath(name).toStdString();
    }
    QString read(const QString& name) const
    {
        // A missing file gives a text of its own, so it cannot be mistaken for an empty one in a
        // comparison.
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    TextFileEditor& editor() const { return window->editor(); }
    QString text() const { return editor().toPlainText(); }
    QString selected() const { return editor().textCursor().selectedText(); }
    int selectionStart() const { return editor().textCursor().selectionStart(); }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    void trigger(const char* name) const { action(name)->trigger(); }
    FindDialog* dialog(const char* name) const { return window->findChild<FindDialog*>(name); }
    // The find and the replace dialog use the same names for their controls, such as edtFindText,
    // so a control is looked up inside a named dialog. The dialog has to exist by then; the tests
    // trigger the menu action that shows it first.
    template <typename T> T* in(const char* dialogName, const char* control) const
    {
        return dialog(dialogName)->findChild<T*>(control);
    }
    // Edits through the document without key events, so it needs no focus. It leaves the caret
    // after the typed text and drops any selection.
    void typeAtStart(const QString& typed) const
    {
        editor().moveCursor(QTextCursor::Start);
        editor().insertPlainText(typed);
    }
};

// Files by the bytes of their names, which need not be valid UTF-8.
void put(const std::string& path, const QByteArray& content)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << content.toStdString();
}

QByteArray take(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    return QByteArray::fromStdString({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}

QString firstFixedPitchFamily()
{
    // An empty result means that no such family is installed, and the tests that need one skip
    // themselves.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family))
            return family;
    }
    return {};
}

// A window placed before it was first shown could not know the frame it was to get.
bool onScreen(const QWidget& window, const QRect& screen)
{
    // The frame may hang over by its own thickness at the right and the bottom only. If it adds 10
    // pixels to the width and 30 to the height, the allowed area grows by 10 and 30 there, while
    // the left and top edges stay strict and the title bar has to be on the screen.
    const QRect frame = window.frameGeometry();
    const QSize margins = frame.size() - window.size();
    if (screen.adjusted(0, 0, margins.width(), margins.height()).contains(frame))
        return true;
    qWarning() << window.objectName() << frame << "is not on" << screen;
    return false;
}

// Compared with the boxes as whole texts. The %1 stands for the full path of the file, not its
// bare name.
const QString SaveQuestion = QStringLiteral("Information has changed in %1!\nDo you want to save changes?");
const QString ChangedQuestion = QStringLiteral("The file has been changed on disk since it was opened. Overwrite it?");
const QString Latin1Question = QStringLiteral(
    "This file is saved as Latin-1, which cannot hold some of its characters. Save it as UTF-8 instead?");

} // namespace

class FileViewerTest : public QObject {
    Q_OBJECT

private slots:
    void firstSelectionIsTheSearchsOccurrence_data();
    void firstSelectionIsTheSearchsOccurrence();
    void firstStartWritesTheFiveKeysInOrder();
    void storedKeysAreTakenAndWrittenBack();
    void positionOffEveryScreenIsPulledBack_data();
    void positionOffEveryScreenIsPulledBack();
    void colourNumbersMapBothWays_data();
    void colourNumbersMapBothWays();
    void querySaveChangesAnswers_data();
    void querySaveChangesAnswers();
    void failedSaveAtTheQuestionCancels();
    void memoryRunningOutInASaveIsSaidInWords();
    void reopeningTheShownFileKeepsItsEdits();
    void unreadableFileIsReportedAndNotShown();
    void openedFileShowsItsOccurrence();
    void saveAsKeepsTheCaptionAndSaveWritesTheOpenedFile();
    void nameThatIsNotUtf8IsWrittenByItsBytes_data();
    void nameThatIsNotUtf8IsWrittenByItsBytes();
    void outsideChangesAreAskedAbout_data();
    void outsideChangesAreAskedAbout();
    void folderSwappedForALinkIsNotFollowed();
    void latin1FileWithWiderCharactersAsksForUtf8_data();
    void latin1FileWithWiderCharactersAsksForUtf8();
    void latin1FileOfManyLinesIsSavedAsLatin1WithoutAsking();
    void statusShowsEncodingAndLineEnds_data();
    void statusShowsEncodingAndLineEnds();
    void reopenWithEncodingIsShownAndSaved_data();
    void reopenWithEncodingIsShownAndSaved();
    void reopenThatCannotReadKeepsTheText();
    void saveAsStartsInTheFolderOfTheShownFile();
    void editCommandsFollowSelectionAndClipboard();
    void fontDialogChoiceIsKeptButNotItsStyle();
    void fontDialogOkAtOnceKeepsAMissingName();
    void fontDialogChoosesTheColour_data();
    void fontDialogChoosesTheColour();
    void findAgainAfterTheLastOccurrenceSaysSo();
    void shortcutsReachTheMenuFromTheEditor();
    void openedFileHasTheFocus();
    void findDialogSearchesFromTheCaretAndCloses();
    void replaceDialogReplacesAndClosesAfterReplaceAll();
    void stoppedReplaceAllTellsHowManyItReplaced_data();
    void stoppedReplaceAllTellsHowManyItReplaced();
    void keysGivenWhileTheFileLoadsAreApplied_data();
    void keysGivenWhileTheFileLoadsAreApplied();
};

// The window is destroyed before the file is read, because that is when the settings are written.
// The comparison is of the whole text, so the order of keys and groups and the empty line between
// the groups count too. Left is the x and Top the y of the position.
void FileViewerTest::firstStartWritesTheFiveKeysInOrder()
{
    Viewer viewer;
    QCOMPARE(viewer.window->pos(), QPoint(213, 204));
    QCOMPARE(viewer.editor().fixedFont().name, QStringLiteral("Fixedsys"));
    QCOMPARE(viewer.editor().fixedFont().size, 10);
    QCOMPARE(viewer.window->windowTitle(), QStringLiteral("frmFileViewer"));
    QVERIFY(!viewer.window->isVisible());
    viewer.window.reset();
    QCOMPARE(viewer.ini(), QStringLiteral("[EditorPreferences]\nFontColor=-9\nFontName=Fixedsys\nFontSize=10\n\n"
                                          "[EditorWindowPosition]\nTop=204\nLeft=213\n"));
}

void FileViewerTest::storedKeysAreTakenAndWrittenBack()
{
    const QString fixedFamily = firstFixedPitchFamily();
    if (fixedFamily.isEmpty())
        QSKIP("no fixed-pitch family is installed");
    Viewer viewer;
    // The first window is destroyed before the settings are put in place, or its own would be
    // written over them later.
    viewer.window.reset();
    writeTestFile(viewer.dir.path(), "rummagew.INI",
        QStringLiteral("[EditorPreferences]\nFontColor=255\nFontName=%1\nFontSize=14\n"
                       "[EditorWindowPosition]\nTop=50\nLeft=60\n")
            .arg(fixedFamily)
            .toUtf8());
    viewer.start();
    QCOMPARE(viewer.window->pos(), QPoint(60, 50));
    QCOMPARE(viewer.editor().fixedFont().name, fixedFamily);
    QCOMPARE(viewer.editor().font().pointSize(), 14);
    // The lowest byte of the number is red, so 255 is pure red and not blue.
    QCOMPARE(viewer.editor().palette().color(QPalette::Text), QColor(255, 0, 0));
    viewer.window->move(70, 80);
    // Taken while the window is still open, when the file is as the test wrote it. After the
    // window is gone just the two position keys may differ: the other values, their order and the
    // missing empty line stay.
    const QString before = viewer.ini();
    viewer.window.reset();
    QCOMPARE(viewer.ini(), QString(before).replace("Top=50", "Top=80").replace("Left=60", "Left=70"));
}

// INT_MIN is the hard row: taking even 1 from it overflows an int, so the position has to be
// limited before it is used in sums. In the last row the left edge is fine and just the top has to
// move.
void FileViewerTest::positionOffEveryScreenIsPulledBack_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("below and right") << 3000 << 2000;
    QTest::newRow("past 16 bits") << 100000 << 100000;
    QTest::newRow("far above and left") << INT_MIN << INT_MIN;
    QTest::newRow("title bar above the top edge") << 60 << -100;
}

void FileViewerTest::positionOffEveryScreenIsPulledBack()
{
    QFETCH(int, left);
    QFETCH(int, top);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Viewer viewer;
    viewer.window.reset();
    writeTestFile(viewer.dir.path(), "rummagew.INI",
        QStringLiteral("[EditorWindowPosition]\nTop=%1\nLeft=%2\n").arg(top).arg(left).toUtf8());
    viewer.start();
    // The window stays hidden until a file is opened in it, and its frame is known once it is
    // shown.
    QVERIFY(viewer.window->openListedFile(viewer.file("f.txt", "text\n"), QString(), true));
    QVERIFY(onScreen(*viewer.window, screen));
    // The find dialog goes where the viewer puts it, also when that is off the screen.
    viewer.window->move(screen.right() - viewer.window->width(), screen.bottom() - 30);
    viewer.trigger("Find1");
    QVERIFY(onScreen(*viewer.dialog("FindDialog1"), screen));
}

void FileViewerTest::colourNumbersMapBothWays_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kept"); // the number written back
    QTest::addColumn<QColor>("shown");
    const QPalette palette = QApplication::palette();
    // The bytes run blue, green, red from the highest to the lowest: 0x0000FF is red and 0xFF0000
    // is blue.
    QTest::newRow("red is 0x0000FF") << 0x0000FF << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue is 0xFF0000") << 0xFF0000 << 0xFF0000 << QColor(0, 0, 255);
    // The high byte 0x02 does not change what is shown, green 0x80 = 128, but it has to be written
    // back as it was read.
    QTest::newRow("palette flag kept") << 0x02008000 << 0x02008000 << QColor(0, 128, 0);
    // Negative numbers stand for colours of the palette, so they are shown as whatever the current
    // palette holds and are kept as numbers.
    QTest::newRow("-9 window text") << -9 << -9 << palette.color(QPalette::Active, QPalette::Text);
    QTest::newRow("-6 window") << -6 << -6 << palette.color(QPalette::Active, QPalette::Base);
    QTest::newRow("-21 button highlight") << -21 << -21 << palette.color(QPalette::Active, QPalette::Light);
    // One step past -21, which is still accepted. A number out of range is replaced by -9 and not
    // kept, so the next write stores -9.
    QTest::newRow("-22 out of range") << -22 << -9 << palette.color(QPalette::Active, QPalette::Text);
    QTest::newRow("0x03000000 out of range") << 0x03000000 << -9 << palette.color(QPalette::Active, QPalette::Text);
}

void FileViewerTest::colourNumbersMapBothWays()
{
    QFETCH(int, number);
    QFETCH(int, kept);
    QFETCH(QColor, shown);
    const StoredColour colour = StoredColour::fromNumber(number);
    QCOMPARE(colour.number(), kept);
    QCOMPARE(colour.colourIn(QApplication::palette()), shown);
    // The way back from a colour is checked for plain numbers alone. A colour does not tell which
    // palette entry or high byte it came from: 0x02008000 and 0x008000 look the same.
    if (number >= 0 && number <= 0xFFFFFF)
        QCOMPARE(StoredColour::fromColour(shown).number(), number);
}

// An answer of -1 means that no box may appear. No and Yes both let the caller go on, and they
// differ in the file; Cancel is the one answer that stops the caller.
void FileViewerTest::querySaveChangesAnswers_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("fileAfter");
    QTest::newRow("unchanged: no question") << false << -1 << true << "body\n";
    QTest::newRow("Yes saves") << true << int(MessageButton::Yes) << true << "new body\n";
    QTest::newRow("No drops") << true << int(MessageButton::No) << true << "body\n";
    QTest::newRow("Cancel keeps") << true << int(MessageButton::Cancel) << false << "body\n";
}

void FileViewerTest::querySaveChangesAnswers()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QString, fileAfter);
    Viewer viewer;
    const std::string path = viewer.file("f.txt", "body\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    if (changed)
        viewer.typeAtStart("new ");
    if (answer >= 0)
        viewer.boxes.answerWith({MessageButton(answer)});
    QCOMPARE(viewer.window->QuerySaveChanges(), result);
    QCOMPARE(viewer.read("f.txt"), fileAfter);
    if (answer < 0) {
        QVERIFY(viewer.boxes.shown.empty());
        return;
    }
    // One question for one save: with the file unchanged on disk, Yes must not lead to a second
    // box.
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(viewer.boxes.shown[0].kind), int(MessageKind::Warning));
    QCOMPARE(viewer.boxes.shown[0].text, SaveQuestion.arg(QString::fromStdString(path)));
    // The outer parentheses are needed because the commas inside the braces would otherwise split
    // the macro's argument.
    QVERIFY((viewer.boxes.shown[0].buttons == std::vector{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
    // Closing asks the same question: after Cancel the window stays with its changes.
    viewer.boxes.answerWith({MessageButton::Cancel});
    viewer.window->close();
    // One comparison for all answers: if the editor still holds changes, the question comes up, is
    // answered Cancel and the window stays; if it holds none, the window closes unasked.
    QCOMPARE(viewer.window->isVisible(), viewer.editor().isModified());
}

void FileViewerTest::failedSaveAtTheQuestionCancels()
{
    Viewer viewer;
    const std::string path = viewer.file("sub/f.txt", "body\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.typeAtStart("x");
    // With the folder gone, the file counts as changed on disk, and the write that follows has no
    // folder to go to.
    QVERIFY(QDir(viewer.dir.filePath("sub")).removeRecursively());
    // Yes to save, Yes to overwrite the file that is gone, which its folder's removal fails.
    viewer.boxes.answerWith({MessageButton::Yes, MessageButton::Yes});
    QVERIFY(!viewer.window->QuerySaveChanges());
    // The save question, the question about the changed file and the error, in that order. The
    // failed save gives the same result as Cancel, so the caller does not go on and drop the text.
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(3));
    QCOMPARE(viewer.boxes.shown[1].text, ChangedQuestion);
    QCOMPARE(int(viewer.boxes.shown[2].kind), int(MessageKind::Error));
    QVERIFY(viewer.boxes.shown[2].text.contains(QString::fromStdString(path)));
    QVERIFY(viewer.editor().isModified());
    QVERIFY(viewer.window->isVisible());
}

void FileViewerTest::memoryRunningOutInASaveIsSaidInWords()
{
    Viewer viewer;
    const std::string path = viewer.file("f.txt", "body\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.typeAtStart("x");
    viewer.file("f.txt", "changed on disk\n");
    // Memory runs out while the save asks whether to overwrite the file changed on disk.
    viewer.boxes.whileShown = [&viewer] {
        if (viewer.boxes.shown.back().text == ChangedQuestion)
            throw std::bad_alloc();
    };
    // One answer is enough, because the second box throws before it can return one.
    viewer.boxes.answerWith({MessageButton::Yes});
    QVERIFY(!viewer.window->QuerySaveChanges());
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(3));
    QCOMPARE(int(viewer.boxes.shown[2].kind), int(MessageKind::Error));
    QCOMPARE(viewer.boxes.shown[2].text, QStringLiteral("Out of memory"));
    // The save was broken off before it wrote, so the other text is still on disk and the edit is
    // still in the editor.
    QCOMPARE(viewer.read("f.txt"), QStringLiteral("changed on disk\n"));
    QVERIFY(viewer.editor().isModified());
}

// Opening the file that is already shown searches it again but does not read it again, so the
// edits stay. Closing is what lets go of them: after No and a close, the same call reads the file
// from disk.
void FileViewerTest::reopeningTheShownFileKeepsItsEdits()
{
    Viewer viewer;
    const std::string first = viewer.file("a.txt", "alpha\n");
    const std::string second = viewer.file("b.txt", "beta\n");
    QVERIFY(viewer.window->openListedFile(first, QString(), true));
    QVERIFY(viewer.window->openListedFile(second, QString(), true));
    QVERIFY(viewer.boxes.shown.empty()); // nothing changed, nothing asked
    viewer.typeAtStart("edited ");
    viewer.boxes.answerWith({MessageButton::No});
    QVERIFY(viewer.window->openListedFile(second, "beta", true));
    QCOMPARE(viewer.text(), QStringLiteral("edited beta\n"));
    QVERIFY(viewer.editor().isModified());
    // "edited " is seven characters, so the occurrence is found in the edited text and not at the
    // place it has on disk.
    QCOMPARE(viewer.selectionStart(), 7);
    viewer.boxes.answerWith({MessageButton::No});
    viewer.window->close();
    QVERIFY(!viewer.window->isVisible());
    QVERIFY(viewer.window->openListedFile(second, QString(), true));
    QCOMPARE(viewer.text(), QStringLiteral("beta\n"));
}

void FileViewerTest::unreadableFileIsReportedAndNotShown()
{
    Viewer viewer;
    const std::string gone = viewer.dir.filePath("gone.txt").toStdString();
    QVERIFY(!viewer.window->openListedFile(gone, "x", true));
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(viewer.boxes.shown[0].kind), int(MessageKind::Error));
    QVERIFY(viewer.boxes.shown[0].text.contains("No such file or directory"));
    QVERIFY(viewer.boxes.shown[0].text.contains(QString::fromStdString(gone)));
    QVERIFY(!viewer.window->isVisible());
    // The failed file leaves the editor without an open file and the window hidden, though the
    // caption has already changed to the name asked for.
    QVERIFY(!viewer.editor().isOpen());
    QCOMPARE(viewer.window->windowTitle(), QString::fromStdString(gone));
}

void FileViewerTest::openedFileShowsItsOccurrence()
{
    Viewer viewer;
    QByteArray lines;
    for (int line = 0; line < 300; ++line)
        lines.append(line == 3 ? "early\n" : line == 250 ? "late\n"
                                                         : "filler\n");
    const std::string path = viewer.file("lines.txt", lines);
    QScrollBar* scroll = viewer.editor().verticalScrollBar();
    QVERIFY(viewer.window->openListedFile(path, "early", true));
    QCOMPARE(scroll->value(), 0);
    QVERIFY(viewer.window->openListedFile(path, "late", true));
    QVERIFY(scroll->value() > 0);
    QVERIFY(viewer.editor().viewport()->rect().contains(viewer.editor().cursorRect()));
}

void FileViewerTest::saveAsKeepsTheCaptionAndSaveWritesTheOpenedFile()
{
    Viewer viewer;
    const std::string opened = viewer.file("opened.txt", "text\r\n");
    QVERIFY(viewer.window->openListedFile(opened, QString(), true));
    viewer.typeAtStart("1 ");
    // The scripted dialog returns this name when Save As asks for one.
    viewer.dialogs.saveName = viewer.dir.filePath("copy.txt").toStdString();
    viewer.trigger("SaveAs1");
    QCOMPARE(viewer.read("copy.txt"), QStringLiteral("1 text\r\n"));
    QCOMPARE(viewer.read("opened.txt"), QStringLiteral("text\r\n"));
    // The copy takes the text but not the place of the opened file: the caption and the target of
    // Save stay, and the editor counts as unmodified although the opened file lacks the "1 ".
    QCOMPARE(viewer.window->windowTitle(), QString::fromStdString(opened));
    QVERIFY(!viewer.editor().isModified());
    viewer.typeAtStart("2 ");
    viewer.trigger("FileSave");
    // Both edits reach the opened file at once, as the first one had gone to the copy alone. The
    // CRLF is kept.
    QCOMPARE(viewer.read("opened.txt"), QStringLiteral("2 1 text\r\n"));
    // Without a name the dialog counts as cancelled. It is triggered to see what it offers, which
    // is the name last saved to and not the opened one.
    viewer.dialogs.saveName.reset();
    viewer.trigger("SaveAs1");
    QCOMPARE(viewer.dialogs.offeredNames.back(), viewer.dir.filePath("copy.txt").toStdString());
    viewer.trigger("Close1");
    QVERIFY(viewer.boxes.shown.empty());
    QVERIFY(!viewer.window->isVisible());
}

void FileViewerTest::nameThatIsNotUtf8IsWrittenByItsBytes_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As onto it") << true;
}

void FileViewerTest::nameThatIsNotUtf8IsWrittenByItsBytes()
{
    QFETCH(bool, saveAs);
    Viewer viewer;
    const TemporaryDirectory names("viewer-names"); // QTemporaryDir cannot remove such names
    // The byte E9 on its own is not valid UTF-8. Turned into text it becomes U+FFFD, and written
    // back that is the three bytes EF BF BD, the name of the twin. A path that passed through text
    // on its way would therefore hit the twin.
    const std::string name = (names.path() / "caf\xE9.txt").string();
    const std::string twin = (names.path() / "caf\xEF\xBF\xBD.txt").string(); // the name as text shows it
    put(name, "old\n");
    put(twin, "twin\n");
    // The Save As row opens another file and saves it onto the odd name; the Save row opens the
    // odd name itself and has no use for the dialog's answer.
    QVERIFY(viewer.window->openListedFile(saveAs ? viewer.file("other.txt", "old\n") : name, QString(), true));
    viewer.typeAtStart("new ");
    viewer.dialogs.saveName = name;
    viewer.trigger(saveAs ? "SaveAs1" : "FileSave");
    QCOMPARE(take(name), QByteArray("new old\n"));
    QCOMPARE(take(twin), QByteArray("twin\n"));
    QVERIFY(!viewer.editor().isModified());
    QVERIFY(viewer.boxes.shown.empty());
}

void FileViewerTest::outsideChangesAreAskedAbout_data()
{
    QTest::addColumn<bool>("swapForLink");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("appended, No") << false << int(MessageButton::No) << QByteArray("mine\ntheirs\n");
    QTest::newRow("appended, Yes") << false << int(MessageButton::Yes) << QByteArray("edit mine\n");
    QTest::newRow("swapped for a link, No") << true << int(MessageButton::No) << QByteArray("outside\n");
    QTest::newRow("swapped for a link, Yes") << true << int(MessageButton::Yes) << QByteArray("edit mine\n");
}

void FileViewerTest::outsideChangesAreAskedAbout()
{
    QFETCH(bool, swapForLink);
    QFETCH(int, answer);
    QFETCH(QByteArray, onDisk);
    Viewer viewer;
    const std::string path = viewer.file("sub/f.txt", "mine\n");
    const std::string outside = viewer.file("outside/f.txt", "outside\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.typeAtStart("edit ");
    if (swapForLink) {
        // The path stays the same but is now a link to a file in another folder. Writing through
        // it would change that file.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(outside, path);
    } else {
        std::ofstream(path, std::ios::app) << "theirs\n";
    }
    viewer.boxes.answerWith({MessageButton(answer)});
    viewer.trigger("FileSave");
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(viewer.boxes.shown[0].kind), int(MessageKind::Warning));
    QCOMPARE(viewer.boxes.shown[0].text, ChangedQuestion);
    QVERIFY(viewer.boxes.shown[0].buttons == (std::vector{MessageButton::Yes, MessageButton::No}));
    // Reading follows the link, so in the row answered No the link's target is what comes back.
    QCOMPARE(take(path), onDisk);
    QCOMPARE(take(outside), QByteArray("outside\n"));
    const bool written = MessageButton(answer) == MessageButton::Yes;
    // Yes replaces the link by a file of its own and leaves its target alone; No leaves the link
    // standing.
    QCOMPARE(std::filesystem::is_symlink(path), swapForLink && !written);
    QCOMPARE(viewer.editor().isModified(), !written);
    if (written)
        return;
    // No at the end of the program too: nothing is written and the program does not end.
    viewer.boxes.answerWith({MessageButton::Yes, MessageButton::No});
    // Two boxes: Yes to saving, No to overwriting. Refusing to overwrite counts as not saved, so
    // the result is false.
    QVERIFY(!viewer.window->QuerySaveChanges());
    QCOMPARE(take(path), onDisk);
}

void FileViewerTest::folderSwappedForALinkIsNotFollowed()
{
    Viewer viewer;
    const std::string path = viewer.file("sub/f.txt", "mine\n");
    const std::string outside = viewer.file("outside/f.txt", "outside\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.typeAtStart("edit ");
    const std::filesystem::path folder = viewer.dir.filePath("sub").toStdString();
    // The folder is moved away and a link to another folder takes its name, so the opened path now
    // leads to the outside file. The file itself has not changed.
    std::filesystem::rename(folder, viewer.dir.filePath("moved").toStdString());
    std::filesystem::create_directory_symlink(viewer.dir.filePath("outside").toStdString(), folder);
    viewer.trigger("FileSave");
    QCOMPARE(take(outside), QByteArray("outside\n"));
    // The text goes to the file in the folder it was opened from, wherever that folder is now, and
    // no question comes up because that file is as it was when it was opened.
    QCOMPARE(viewer.read("moved/f.txt"), QStringLiteral("edit mine\n"));
    QVERIFY(viewer.boxes.shown.empty());
    QVERIFY(!viewer.editor().isModified());
}

// No does not mean saving with characters lost: like Cancel, it leaves the file as it was and the
// editor modified.
void FileViewerTest::latin1FileWithWiderCharactersAsksForUtf8_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("onDisk");
    // The euro sign, alpha and the dash take three, two and three bytes, and the old é changes
    // from the one byte E9 to C3 A9, so the whole file is converted and not just the typed part.
    QTest::newRow("Yes") << int(MessageButton::Yes) << QByteArray("\xE2\x82\xAC \xCE\xB1 \xE2\x80\x94 caf\xC3\xA9\n");
    QTest::newRow("No") << int(MessageButton::No) << QByteArray("caf\xE9\n");
    QTest::newRow("Cancel") << int(MessageButton::Cancel) << QByteArray("caf\xE9\n");
}

void FileViewerTest::latin1FileWithWiderCharactersAsksForUtf8()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, onDisk);
    Viewer viewer;
    // The byte E9 before a line feed is not valid UTF-8, which is why the file is taken for
    // Latin-1.
    const std::string path = viewer.file("latin.txt", "caf\xE9\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.typeAtStart(QString::fromUtf8("\xE2\x82\xAC \xCE\xB1 \xE2\x80\x94 "));
    viewer.boxes.answerWith({MessageButton(answer)});
    viewer.trigger("FileSave");
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(viewer.boxes.shown[0].kind), int(MessageKind::Confirmation));
    QCOMPARE(viewer.boxes.shown[0].text, Latin1Question);
    QVERIFY(viewer.boxes.shown[0].buttons
        == (std::vector{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
    QCOMPARE(take(path), onDisk);
    const bool written = MessageButton(answer) == MessageButton::Yes;
    QCOMPARE(viewer.editor().isModified(), !written);
    if (!written)
        return;
    // The file is a UTF-8 file now, saved as one without a further question.
    viewer.typeAtStart("x");
    viewer.trigger("FileSave");
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
    // The count of boxes is still 1 from the first save, so the second one asked nothing.
    QCOMPARE(take(path), "x" + onDisk);
}

// The lines that share a block of the document are line ends, which Latin-1 holds.
void FileViewerTest::latin1FileOfManyLinesIsSavedAsLatin1WithoutAsking()
{
    Viewer viewer;
    const std::string path = viewer.file("latin.txt", "caf\xE9\nna\xEFve\n\ndone");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    // The typed é is a character beyond ASCII that Latin-1 can hold, as the single byte E9, so it
    // must not bring up the question either.
    viewer.typeAtStart(QString::fromUtf8("\xC3\xA9 "));
    viewer.trigger("FileSave");
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(0));
    // The file had no line end after "done" and must not gain one.
    QCOMPARE(take(path), QByteArray("\xE9 caf\xE9\nna\xEFve\n\ndone"));
    QVERIFY(!viewer.editor().isModified());
}

void FileViewerTest::statusShowsEncodingAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::newRow("UTF-8, LF") << QByteArray("caf\xC3\xA9\n") << "UTF-8  LF";
    // The literal is split after the mark because the "a" would be read as a hex digit of the
    // escape.
    QTest::newRow("UTF-8 mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                    "a\r\nb\r\n")
                                      << "UTF-8 BOM  CRLF";
    QTest::newRow("Latin-1, CR") << QByteArray("caf\xE9\rx\r") << "Latin-1  CR";
    // The length is given because the text is full of zero bytes, and without it the array would
    // stop at the first one.
    QTest::newRow("UTF-16 LE mark, CRLF") << QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10) << "UTF-16 LE  CRLF";
    // "h" ends in a line feed and "i" in CR and LF, so the two lines differ and the status says
    // mixed.
    QTest::newRow("UTF-16 BE, mixed") << QByteArray("\xFE\xFF\0h\0\n\0i\0\r\0\n", 12) << "UTF-16 BE  mixed";
}

void FileViewerTest::statusShowsEncodingAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    Viewer viewer;
    auto* shown = viewer.window->findChild<QLabel*>("EncodingStatus");
    QVERIFY(shown);
    // Empty before a file is opened and again after the window closes, so the label never tells of
    // a file that is not shown.
    QCOMPARE(shown->text(), QString());
    QVERIFY(viewer.window->openListedFile(viewer.file("f.txt", bytes), QString(), true));
    QCOMPARE(shown->text(), status);
    viewer.window->close();
    QCOMPARE(shown->text(), QString());
}

void FileViewerTest::reopenWithEncodingIsShownAndSaved_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("status");
    // The same letters go both ways: the six bytes read as the word, and the typed letter is
    // written as the one byte D1 before them.
    QTest::newRow("KOI8-R") << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\n") << "KOI8-R" << QString::fromUtf8("Привет\n")
                            << QString::fromUtf8("я") << QString() << QByteArray("\xD1\xF0\xD2\xC9\xD7\xC5\xD4\n")
                            << "KOI8-R  LF";
    QTest::newRow("KOI8-R given a euro: asked, saved as UTF-8")
        << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\n") << "KOI8-R" << QString::fromUtf8("Привет\n") << QString::fromUtf8("€")
        << "This file is saved as KOI8-R, which cannot hold some of its characters. Save it as UTF-8 instead?"
        << QByteArray("\xE2\x82\xAC\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n") << "UTF-8  LF";
    // The byte 80 alone is not valid UTF-8, so the file first opens as Latin-1. As Windows-1252
    // the same byte is the euro sign and is written back as one byte, unlike the row above, where
    // the euro forces UTF-8.
    QTest::newRow("Windows-1252 of a Latin-1 file") << QByteArray("\x80\r\n") << "Windows-1252" << QString::fromUtf8("€\n")
                                                    << "x" << QString() << QByteArray("x\x80\r\n") << "Windows-1252  CRLF";
    // Read in the other byte order, the mark FF FE is the plain character U+FFFE and "h" becomes
    // U+6800. Both are kept as text, so the typed "x" goes before them as 00 78. The file has no
    // line end, and the status then says LF.
    QTest::newRow("UTF-16 BE of a UTF-16 LE file") << QByteArray("\xFF\xFEh\0", 4) << "UTF-16 BE"
                                                   << QString(QChar(0xFFFE)) + QChar(0x6800) << "x" << QString()
                                                   << QByteArray("\0x\xFF\xFEh\0", 6) << "UTF-16 BE  LF";
}

void FileViewerTest::reopenWithEncodingIsShownAndSaved()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(QByteArray, saved);
    QFETCH(QString, status);
    Viewer viewer;
    const std::string path = viewer.file("f.txt", bytes);
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    auto* menu = viewer.window->findChild<QMenu*>("ReopenWithEncoding1");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Reopen With &Encoding"));
    QAction* choice = nullptr;
    // Keeps the action whose text is the encoding's name; with none found the pointer stays null
    // and the test fails below.
    for (QAction* action : menu->actions())
        choice = action->text() == encoding ? action : choice;
    QVERIFY(choice);
    QVERIFY(!choice->isChecked());
    viewer.typeAtStart("unsaved ");
    // Reading the file again would lose the typed text, so the save question comes first. No drops
    // the edit, and the text below is the one on disk in the chosen encoding.
    viewer.boxes.answerWith({MessageButton::No});
    choice->trigger();
    QCOMPARE(viewer.boxes.texts(), QStringList{SaveQuestion.arg(QString::fromStdString(path))});
    QVERIFY(choice->isChecked());
    QCOMPARE(viewer.text(), shown);
    viewer.typeAtStart(typed);
    viewer.boxes.answerWith({MessageButton::Yes});
    viewer.trigger("FileSave");
    // The count includes the save question from before. The Yes set above is used just in the row
    // where the encoding cannot hold the typed character.
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(question.isEmpty() ? 1 : 2));
    if (!question.isEmpty())
        QCOMPARE(viewer.boxes.shown.back().text, question);
    QCOMPARE(take(path), saved);
    QCOMPARE(viewer.window->findChild<QLabel*>("EncodingStatus")->text(), status);
}

void FileViewerTest::reopenThatCannotReadKeepsTheText()
{
    Viewer viewer;
    // In Shift-JIS the byte 82 begins a character of two bytes, and a line feed cannot be its
    // second one, so the file cannot be read that way.
    const std::string path = viewer.file("f.txt", "\x82\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    for (QAction* action : viewer.window->findChild<QMenu*>("ReopenWithEncoding1")->actions()) {
        if (action->text() == "Shift-JIS")
            action->trigger();
    }
    QCOMPARE(viewer.boxes.texts(), QStringList{QString::fromStdString("Cannot open file " + path + " as Shift-JIS: its bytes are not Shift-JIS text that can be written back as it is")});
    // The failure comes before anything is replaced: the text, the encoding and the status are
    // those of the first reading.
    QCOMPARE(viewer.text(), QString::fromLatin1("\x82\n"));
    QCOMPARE(viewer.window->findChild<QLabel*>("EncodingStatus")->text(), QStringLiteral("Latin-1  LF"));
}

void FileViewerTest::saveAsStartsInTheFolderOfTheShownFile()
{
    QTemporaryDir dir;
    writeTestFile(dir.path(), "sub/shown.txt", "text\n");
    ScriptedMessageBoxes boxes;
    // The real dialogs are used here, as the folder a file dialog starts in is the thing under
    // test.
    QtViewerDialogs dialogs;
    TfrmFileViewer window(dir.filePath("rummagew.INI").toStdString(), boxes, dialogs);
    QVERIFY(window.openListedFile(dir.filePath("sub/shown.txt").toStdString(), QString(), true));
    QString startedIn;
    // trigger() does not return while the dialog is open, so the answer is queued first and runs
    // in the dialog's own event loop. If no dialog is found, startedIn stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
        auto* save = window.findChild<QFileDialog*>();
        if (!save)
            return;
        startedIn = save->directory().absolutePath();
        save->reject();
    });
    window.findChild<QAction*>("SaveAs1")->trigger();
    QCOMPARE(startedIn, dir.filePath("sub"));
}

void FileViewerTest::editCommandsFollowSelectionAndClipboard()
{
    Viewer viewer;
    // Paste is enabled by what the clipboard holds, so text left by an earlier test would spoil
    // the checks below.
    QGuiApplication::clipboard()->clear();
    QVERIFY(viewer.window->openListedFile(viewer.file("e.txt", "one two\n"), QString(), true));
    QVERIFY(!viewer.action("Cut1")->isEnabled());
    QVERIFY(!viewer.action("Copy1")->isEnabled());
    QVERIFY(!viewer.action("Paste1")->isEnabled());
    QVERIFY(!viewer.action("Undo1")->isEnabled());
    // Delete stays enabled without a selection, unlike Cut and Copy, but choosing it from the menu
    // then changes nothing.
    QVERIFY(viewer.action("Delete1")->isEnabled());
    viewer.trigger("Delete1");
    QCOMPARE(viewer.text(), QStringLiteral("one two\n"));
    viewer.editor().search("two", SearchChoices{true, false, true, false});
    QVERIFY(viewer.action("Cut1")->isEnabled());
    viewer.trigger("Copy1");
    QVERIFY(viewer.action("Paste1")->isEnabled());
    viewer.trigger("Delete1");
    QCOMPARE(viewer.text(), QStringLiteral("one \n"));
    QVERIFY(viewer.action("Undo1")->isEnabled());
    // Deleting the selection leaves a bare caret, so Copy has to be disabled again.
    QVERIFY(!viewer.action("Copy1")->isEnabled());
    viewer.trigger("Paste1");
    viewer.trigger("Paste1");
    QCOMPARE(viewer.text(), QStringLiteral("one twotwo\n"));
    // Each paste is an undo step of its own: of "twotwo" one "two" goes.
    viewer.trigger("Undo1");
    QCOMPARE(viewer.text(), QStringLiteral("one two\n"));
}

void FileViewerTest::fontDialogChoiceIsKeptButNotItsStyle()
{
    const QString fixedFamily = firstFixedPitchFamily();
    if (fixedFamily.isEmpty())
        QSKIP("no fixed-pitch family is installed");
    Viewer viewer;
    QFont chosen(fixedFamily, 16);
    // Bold shows at once but is gone after the restart, because the settings hold a name, a size
    // and a colour and no style.
    chosen.setBold(true);
    viewer.dialogs.font = FontChoice{chosen, StoredColour::fromNumber(StoredColour::WindowText)};
    viewer.trigger("Font1");
    QCOMPARE(viewer.editor().font().family(), fixedFamily);
    QVERIFY(viewer.editor().font().bold());
    viewer.restart();
    QCOMPARE(viewer.editor().fixedFont().name, fixedFamily);
    QCOMPARE(viewer.editor().font().pointSize(), 16);
    QVERIFY(!viewer.editor().font().bold());
    QCOMPARE(viewer.editor().fixedFont().colour.number(), -9);
}

void FileViewerTest::fontDialogOkAtOnceKeepsAMissingName()
{
    // The case needs a stored name that is not installed, so that the font drawn differs from the
    // name kept.
    if (FixedFont::isAcceptableName(QStringLiteral("Fixedsys")))
        QSKIP("Fixedsys itself is installed");
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    QtViewerDialogs dialogs;
    TfrmFileViewer window(dir.filePath("rummagew.INI").toStdString(), boxes, dialogs);
    // The family drawn in place of the missing one, which is what the dialog opens with.
    const QString offered = window.editor().fixedFont().renderedFont().family();
    QString another;
    const auto answer = [&window](const QString& family) {
        // Queued before the action is triggered, since the dialog blocks until it is accepted. An
        // empty family means OK with nothing chosen.
        QTimer::singleShot(0, [&window, family] {
            auto* fonts = window.findChild<QFontDialog*>();
            if (!fonts)
                return;
            if (!family.isEmpty())
                fonts->setCurrentFont(QFont(family, 12));
            fonts->accept();
        });
        window.findChild<QAction*>("Font1")->trigger();
    };
    answer(QString());
    QCOMPARE(window.editor().fixedFont().name, QStringLiteral("Fixedsys"));
    for (const QString& family : QFontDatabase::families()) {
        // The offered family is left out because picking it could not be told from pressing OK at
        // once. The last family that fits is used.
        if (FixedFont::isAcceptableName(family) && family.compare(offered, Qt::CaseInsensitive) != 0)
            another = family;
    }
    if (another.isEmpty())
        QSKIP("no other fixed-pitch family is installed");
    answer(another);
    QCOMPARE(window.editor().fixedFont().name, another);
    QCOMPARE(window.editor().fixedFont().size, 12);
}

void FileViewerTest::fontDialogChoosesTheColour_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("picked"); // empty: OK at once
    QTest::addColumn<int>("kept");
    QTest::newRow("window text, Red picked") << -9 << "Window Text"
                                             << "Red" << 0x0000FF;
    QTest::newRow("red, back to the window text") << 0x0000FF << "Red"
                                                  << "Window Text" << -9;
    QTest::newRow("navy kept") << 0x800000 << "Navy"
                               << "" << 0x800000;
    // A colour that is not in the list is offered as Custom, and OK keeps its full number with the
    // high byte. The same holds for the palette colour in the next row.
    QTest::newRow("a colour of its own kept") << 0x02123456 << "Custom"
                                              << "" << 0x02123456;
    QTest::newRow("another system colour kept") << -6 << "Custom"
                                                << "" << -6;
}

void FileViewerTest::fontDialogChoosesTheColour()
{
    QFETCH(int, stored);
    QFETCH(QString, offered);
    QFETCH(QString, picked);
    QFETCH(int, kept);
    QTemporaryDir dir;
    const std::string ini = dir.filePath("rummagew.INI").toStdString();
    writeTestFile(dir.path(), "rummagew.INI", QStringLiteral("[EditorPreferences]\nFontColor=%1\n").arg(stored).toUtf8());
    ScriptedMessageBoxes boxes;
    QtViewerDialogs dialogs;
    auto window = std::make_unique<TfrmFileViewer>(ini, boxes, dialogs);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* fonts = window->findChild<QFontDialog*>();
        auto* colours = fonts ? fonts->findChild<QComboBox*>("cmbColor") : nullptr;
        // Without the colour box the dialog is still closed, or trigger() would never return and
        // the test would hang instead of failing.
        if (!colours) {
            if (fonts)
                fonts->reject();
            return;
        }
        shown = colours->currentText();
        if (!picked.isEmpty())
            colours->setCurrentIndex(colours->findText(picked));
        fonts->accept();
    });
    window->findChild<QAction*>("Font1")->trigger();
    QCOMPARE(shown, offered);
    QCOMPARE(window->editor().fixedFont().colour.number(), kept);
    QCOMPARE(window->editor().palette().color(QPalette::Text),
        StoredColour::fromNumber(kept).colourIn(QApplication::palette()));
    window.reset();
    // Read after the window is destroyed, when the settings have been written. The default of 0 is
    // no row's expected number, so a missing key fails.
    QCOMPARE(IniFile(ini).read().readInteger("EditorPreferences", "FontColor", 0), kept);
}

// The viewer selects the occurrence the search listed the file for, by the search's own rule:
// its type, letter case of a-z only, Latin-1 lines, and line feeds as line ends.
void FileViewerTest::firstSelectionIsTheSearchsOccurrence_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("selected");
    // "concatenate" holds "cat" at 3, which a plain text search would select. As a whole word it
    // first stands at 12, after the long word and the space.
    QTest::newRow("whole word") << QByteArray("concatenate cat\n") << "cat" << int(SearchType::WholeWord) << 12 << "cat";
    QTest::newRow("starts with") << QByteArray("concatenate catalog\n") << "cat" << int(SearchType::StartsWith) << 12 << "cat";
    // "catalog " takes eight characters and "bob" three more, so the occurrence that ends a word
    // starts at 11; the one at 0 merely begins a word.
    QTest::newRow("ends with") << QByteArray("catalog bobcat\n") << "cat" << int(SearchType::EndsWith) << 11 << "cat";
    // É and é are outside a-z and so differ even when the case is ignored, and the first word does
    // not match. The start is 5 in characters; in bytes it would be 6, as É takes two.
    QTest::newRow("case of a-z only") << QByteArray("CAF\xC3\x89 caf\xC3\xA9\n") << QString::fromUtf8("caf\xC3\xA9")
                                      << int(SearchType::AnyOccurrence) << 5 << QString::fromUtf8("caf\xC3\xA9");
    // The text searched for is UTF-8 and the file Latin-1, so é is two bytes in the one and one
    // byte in the other; the search has to match them as characters.
    QTest::newRow("Latin-1 file") << QByteArray("un caf\xE9\n") << QString::fromUtf8("caf\xC3\xA9") << int(SearchType::WholeWord)
                                  << 3 << QString::fromUtf8("caf\xC3\xA9");
    QTest::newRow("regular expression") << QByteArray("ab\ncab\n") << "^ab$" << int(SearchType::RegularExpression) << 0
                                        << "ab";
}

void FileViewerTest::firstSelectionIsTheSearchsOccurrence()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(int, type);
    Viewer viewer;
    QVERIFY(viewer.window->openListedFile(viewer.file("f.txt", content), text, true, SearchType(type)));
    QTEST(viewer.selectionStart(), "start");
    QTEST(viewer.selected(), "selected");
}

void FileViewerTest::findAgainAfterTheLastOccurrenceSaysSo()
{
    Viewer viewer;
    const std::string path = viewer.file("f.txt", "Cat x cat\ncat\n");
    QVERIFY(viewer.window->openListedFile(path, "cat", false)); // the case matters
    // "Cat" at 0 is passed over for its capital, so the first hit is at 6 and the next one at 10,
    // on the second line.
    QCOMPARE(viewer.selectionStart(), 6);
    viewer.trigger("FindAgain1");
    QCOMPARE(viewer.selectionStart(), 10);
    viewer.trigger("FindAgain1");
    QCOMPARE(viewer.boxes.texts(), QStringList{QStringLiteral("Couldn't find \"cat\"")});
    QCOMPARE(int(viewer.boxes.shown[0].kind), int(MessageKind::Information));
    // The search does not start over from the top, and the last occurrence stays selected.
    QCOMPARE(viewer.selectionStart(), 10);
    // An empty search text finds nothing and says nothing.
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    viewer.trigger("FindAgain1");
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
}

void FileViewerTest::shortcutsReachTheMenuFromTheEditor()
{
    Viewer viewer;
    const std::string path = viewer.file("k.txt", "cat cat cat\n");
    QVERIFY(viewer.window->openListedFile(path, "cat", true));
    // Shortcuts work in the active window, so the keys would miss the menu if they came earlier.
    QVERIFY(QTest::qWaitForWindowActive(viewer.window.get()));
    QTest::keyClick(&viewer.editor(), Qt::Key_F3);
    QCOMPARE(viewer.selectionStart(), 4);
    // The Delete key takes out the selected occurrence and leaves the spaces on both sides of it.
    QTest::keyClick(&viewer.editor(), Qt::Key_Delete);
    QCOMPARE(viewer.text(), QStringLiteral("cat  cat\n"));
    viewer.boxes.answerWith({MessageButton::No});
    QTest::keyClick(&viewer.editor(), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!viewer.window->isVisible());
    QCOMPARE(viewer.boxes.shown.size(), std::size_t(1));
}

// A menu opened by Alt+letter and left with Escape keeps the keyboard in the menu bar: after
// Ctrl+F4 the next opened file must take it back, or typed letters open menus.
void FileViewerTest::openedFileHasTheFocus()
{
    Viewer viewer;
    const std::string path = viewer.file("k.txt", "cat\n");
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    QVERIFY(QTest::qWaitForWindowActive(viewer.window.get()));
    QCOMPARE(QApplication::focusWidget(), &viewer.editor());
    QTest::keyClick(&viewer.editor(), Qt::Key_S, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    // The key goes to whatever widget has the focus, as a real keyboard would send it. Sent to the
    // editor, it would hide that the menu bar still holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!viewer.window->isVisible());
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    QVERIFY(QTest::qWaitForWindowActive(viewer.window.get()));
    QCOMPARE(QApplication::focusWidget(), &viewer.editor());
    // Sent to the focus widget again: in the menu bar the letter would open a menu, and in the
    // editor it becomes text.
    QTest::keyClicks(QApplication::focusWidget(), "a");
    QCOMPARE(viewer.text(), QStringLiteral("acat\n"));
    QVERIFY(!QApplication::activePopupWidget());
}

void FileViewerTest::findDialogSearchesFromTheCaretAndCloses()
{
    Viewer viewer;
    QVERIFY(viewer.window->openListedFile(viewer.file("f.txt", "one two one two\n"), "two", true));
    viewer.window->move(100, 120);
    viewer.trigger("Find1");
    FindDialog* find = viewer.dialog("FindDialog1");
    QVERIFY(find->isVisible());
    // 10 pixels to the right of the viewer's position and 40 below it.
    QCOMPARE(find->pos(), QPoint(110, 160));
    QCOMPARE(viewer.in<QLineEdit>("FindDialog1", "edtFindText")->text(), QStringLiteral("two"));
    viewer.in<QLineEdit>("FindDialog1", "edtFindText")->setText("one");
    viewer.in<QPushButton>("FindDialog1", "btnFindNext")->click();
    // The search goes on from the selection at 4, so it finds the "one" at 8 and not the one at 0.
    QCOMPARE(viewer.selectionStart(), 8);
    QVERIFY(!find->isVisible());
    viewer.trigger("Find1");
    viewer.in<QCheckBox>("FindDialog1", "chkMatchCase")->setChecked(true);
    viewer.in<QLineEdit>("FindDialog1", "edtFindText")->setText("ONE");
    viewer.in<QPushButton>("FindDialog1", "btnFindNext")->click();
    QCOMPARE(viewer.boxes.texts(), QStringList{QStringLiteral("Couldn't find \"ONE\"")});
    // The dialog closes after a search that failed as well as after one that found something.
    QVERIFY(!find->isVisible());
}

void FileViewerTest::replaceDialogReplacesAndClosesAfterReplaceAll()
{
    Viewer viewer;
    QVERIFY(viewer.window->openListedFile(viewer.file("r.txt", "a cat, a cat, a cat\n"), "cat", true));
    viewer.editor().moveCursor(QTextCursor::Start); // the selection is no occurrence now
    viewer.trigger("Replace1");
    FindDialog* replace = viewer.dialog("ReplaceDialog1");
    QVERIFY(replace->isVisible());
    QCOMPARE(viewer.in<QLineEdit>("ReplaceDialog1", "edtFindText")->text(), QStringLiteral("cat"));
    viewer.in<QLineEdit>("ReplaceDialog1", "edtReplaceText")->setText("dog");
    QPushButton* replaceOne = viewer.in<QPushButton>("ReplaceDialog1", "btnReplace");
    // Replace changes the selection only if it is an occurrence. At first it is not, so this click
    // merely finds the one at 2; the next click replaces that and goes on to the one at 9.
    replaceOne->click();
    QCOMPARE(viewer.text(), QStringLiteral("a cat, a cat, a cat\n"));
    QCOMPARE(viewer.selectionStart(), 2);
    replaceOne->click();
    QCOMPARE(viewer.text(), QStringLiteral("a dog, a cat, a cat\n"));
    QCOMPARE(viewer.selectionStart(), 9);
    QVERIFY(replace->isVisible());
    viewer.in<QLineEdit>("ReplaceDialog1", "edtFindText")->setText("a");
    viewer.in<QPushButton>("ReplaceDialog1", "btnFindNext")->click();
    // The search starts after the selected "cat" at 9 to 12, so the "a" inside it is passed over
    // and the one at 14 is found.
    QCOMPARE(viewer.selectionStart(), 14);
    viewer.in<QLineEdit>("ReplaceDialog1", "edtFindText")->setText("cat");
    viewer.in<QPushButton>("ReplaceDialog1", "btnReplaceAll")->click();
    // Replace All works from the selection to the end of the file, so the "cat" at 9, before it,
    // is left and the one at 16 is replaced.
    QCOMPARE(viewer.text(), QStringLiteral("a dog, a cat, a dog\n"));
    QVERIFY(!replace->isVisible());
    QVERIFY(viewer.boxes.shown.empty());
}

void FileViewerTest::stoppedReplaceAllTellsHowManyItReplaced_data()
{
    QTest::addColumn<bool>("whileReplacing"); // else at once
    QTest::newRow("stopped at once") << false;
    QTest::newRow("stopped while replacing") << true;
}

void FileViewerTest::stoppedReplaceAllTellsHowManyItReplaced()
{
    QFETCH(bool, whileReplacing);
    // Enough lines for Replace All to run long enough to show its progress and be stopped partway.
    constexpr int Lines = 300000;
    QByteArray bytes;
    for (int line = 0; line < Lines; ++line)
        bytes.append("a cat\n");
    Viewer viewer;
    QVERIFY(viewer.window->openListedFile(viewer.file("many.txt", bytes), "cat", true));
    // The rest of the file is read first, so the progress dialog found below belongs to the
    // replacing and not to the loading.
    QTRY_VERIFY(!viewer.editor().isLoading());
    viewer.trigger("Replace1");
    viewer.in<QLineEdit>("ReplaceDialog1", "edtReplaceText")->setText("dog");
    QTimer canceller;
    // With an interval of 0 the timer fires whenever events are handled, which is while Replace
    // All is at work inside the click. The editor turning modified is the sign that something has
    // been replaced.
    canceller.setInterval(0);
    connect(&canceller, &QTimer::timeout, viewer.window.get(), [&] {
        auto* progress = viewer.window->findChild<QProgressDialog*>();
        if (progress && (!whileReplacing || viewer.editor().isModified()))
            progress->cancel();
    });
    canceller.start();
    viewer.in<QPushButton>("ReplaceDialog1", "btnReplaceAll")->click();
    canceller.stop();
    // Counted in the text itself, so the number in the message has to match what was really done.
    const int replaced = int(viewer.text().count(QStringLiteral("dog")));
    QCOMPARE(replaced > 0, whileReplacing);
    QVERIFY(replaced < Lines);
    const QString told = whileReplacing
        ? QStringLiteral("Replace All was stopped: %L1 of %L2 occurrences were replaced. Undo takes them back.").arg(replaced).arg(Lines)
        : QStringLiteral("Replace All was stopped before it replaced anything.");
    QCOMPARE(viewer.boxes.texts(), QStringList(told));
    QVERIFY(!viewer.dialog("ReplaceDialog1")->isVisible());
    // However many were replaced, a single undo takes them all back.
    viewer.trigger("Undo1");
    QVERIFY(!viewer.text().contains(QStringLiteral("dog")));
}

void FileViewerTest::keysGivenWhileTheFileLoadsAreApplied_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("the wait ends") << false;
    QTest::newRow("the wait is cancelled") << true;
}

// A key typed while a long file loads waits for the rest of it; the keys that come meanwhile,
// Ctrl+S among them, follow it in order, or the user is told that they were dropped.
void FileViewerTest::keysGivenWhileTheFileLoadsAreApplied()
{
    QFETCH(bool, cancelled);
    Viewer viewer;
    QByteArray lines;
    for (int line = 0; line < 1000000; ++line)
        lines.append("line ").append(QByteArray::number(line)).append('\n');
    const std::string path = viewer.file("long.txt", lines);
    QVERIFY(viewer.window->openListedFile(path, QString(), true));
    QVERIFY(QTest::qWaitForWindowActive(viewer.window.get()));
    // A condition of the test: had the file been read by now, the keys would have nothing to wait
    // for.
    QVERIFY(viewer.editor().isLoading());
    if (cancelled) {
        // Queued so that it runs inside the wait that the first key starts, when the progress
        // dialog exists.
        QTimer::singleShot(0, &viewer.editor(), [&viewer] {
            if (auto* progress = viewer.editor().findChild<QProgressDialog*>())
                progress->cancel();
        });
    }
    // Posted and not sent, so it lies in the queue until the "a" below waits and handles events.
    // Qt deletes a posted event, so it has to come from the heap.
    QCoreApplication::postEvent(&viewer.editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    // Ctrl+S as a keyboard gives it, through the shortcuts first, while the window is active.
    QTimer::singleShot(0, &viewer.editor(),
        [&viewer] { QTest::keyClick(&viewer.editor(), Qt::Key_S, Qt::ControlModifier); });
    // This key is handled at once and begins the wait. The "b" and Ctrl+S arrive during it, which
    // fixes the order: a, b, save.
    QTest::keyClick(&viewer.editor(), Qt::Key_A);
    if (cancelled) {
        QCOMPARE(viewer.boxes.texts(),
            QStringList{"Reading the rest of the file was cancelled: the keys typed meanwhile were not applied."});
        // A cancelled wait drops the first key as well, so the text is unchanged and there is
        // nothing to save.
        QVERIFY(!viewer.editor().isModified());
        QCOMPARE(viewer.read("long.txt").left(7), QStringLiteral("line 0\n"));
    } else {
        QTRY_COMPARE(viewer.read("long.txt").left(9), QStringLiteral("abline 0\n"));
        QVERIFY(!viewer.editor().isModified());
        QVERIFY(viewer.boxes.shown.empty());
    }
}

QTEST_MAIN(FileViewerTest)
#include "tst_fileviewer.moc"
