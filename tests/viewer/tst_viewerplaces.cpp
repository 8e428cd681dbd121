/*
 * Drives the viewer window with real files and checks where the caret lands, which line and column
 * the status label reports, and how the text is scrolled. A test writes its bytes to a temporary
 * folder through a fresh Viewer, opens the file in the window, then moves the caret by search, key
 * press or scripted dialog. The result is read back from the label and from the editor's own
 * rectangles. Files with long lines, mixed line ends or a million lines make the document's layout
 * differ from the file's plain line count, which the expected values follow.
 */
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A viewer over files of its own in a temporary folder, its boxes and dialogs scripted.
struct Viewer {
    // The order of these members matters: window is built from the folder, the boxes and the
    // dialogs, so they must be declared before it. Destruction runs backwards, so the window goes
    // first, while they still exist.
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    TfrmFileViewer window{dir.filePath("rummagew.INI").toStdString(), boxes, dialogs};

    std::string file(const QByteArray& content)
    {
        writeTestFile(dir.path(), "f.txt", content);
        return dir.filePath("f.txt").toStdString();
    }
    TextFileEditor& editor() { return window.editor(); }
    // The selection whole in view, the caret's row in the middle of it, or above or below the
    // middle where the text can scroll no further.
    bool showsSelectionCentred()
    {
        const QScrollBar* down = editor().verticalScrollBar();
        // A second cursor measures the start of the selection, leaving the editor's own cursor and
        // selection alone. Without a selection, start and caret are the same place.
        QTextCursor start(editor().document());
        start.setPosition(editor().textCursor().selectionStart());
        const QRect view = editor().viewport()->rect();
        const QRect caret = editor().cursorRect();
        // Sideways, both ends only have to be in view; the centring is vertical, with one caret
        // height of tolerance. With a caret 16 pixels high and the view's centre at y 200, caret
        // centres from 184 to 216 pass. Outside that, a caret above the middle passes only with
        // the scroll bar at its minimum, and one below only at its maximum.
        if (view.contains(editor().cursorRect(start)) && view.contains(caret)
            && (std::abs(caret.center().y() - view.center().y()) <= caret.height()
                || (caret.center().y() < view.center().y() && down->value() == down->minimum())
                || (caret.center().y() > view.center().y() && down->value() == down->maximum())))
            return true;
        qWarning() << "selection from" << editor().cursorRect(start) << "to" << caret << "in" << view;
        return false;
    }
    QString caretStatus() const
    {
        // The label is found by object name. If it is absent, the placeholder text makes the
        // comparison fail readably instead of dereferencing null.
        auto* shown = window.findChild<QLabel*>("CaretStatus");
        return shown ? shown->text() : QStringLiteral("<no caret status>");
    }
    // The caret on the only '#' of the text.
    void caretOnMark()
    {
        // find() returns a cursor with the '#' selected. Moving it to the selection's start drops
        // the selection and leaves the caret before the mark, so the expected column is the number
        // of characters before '#' plus one.
        QTextCursor caret = editor().document()->find(QStringLiteral("#"));
        caret.setPosition(caret.selectionStart());
        editor().setTextCursor(caret);
    }
};

// Every line gets its own '\n', the last one too, so the text ends in one more, empty line:
// lines(3000, "line") has 3001 lines.
QByteArray lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// rows for the test of the same name.
class ViewerPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void caretStatusGivesTheFilesLineAndColumn_data();
    void caretStatusGivesTheFilesLineAndColumn();
    void caretLineFollowsAnEditAboveIt();
    void goToLineMovesTheCaretToThatLine_data();
    void goToLineMovesTheCaretToThatLine();
    void openedOccurrenceIsShownWholeAndCentred_data();
    void openedOccurrenceIsShownWholeAndCentred();
};

void ViewerPlacesTest::caretStatusGivesTheFilesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("afterRight"); // one key later
    const QByteArray longLine(140000, 'a');
    QTest::newRow("first character") << QByteArray("#one\ntwo\n") << "Ln 1, Col 1"
                                     << "Ln 1, Col 2";
    QTest::newRow("lines grouped in a block") << QByteArray("one\ntwo\nth#ree\n") << "Ln 3, Col 3"
                                              << "Ln 3, Col 4";
    QTest::newRow("a tab is one column") << QByteArray("\t\t#\n") << "Ln 1, Col 3"
                                         << "Ln 1, Col 4";
    QTest::newRow("over a line end") << QByteArray("ab\n#\n") << "Ln 2, Col 1"
                                     << "Ln 2, Col 2";
    QTest::newRow("mixed line ends, a block a line") << QByteArray("a\r\nb\n\r\nc#\n") << "Ln 4, Col 2"
                                                     << "Ln 4, Col 3";
    QTest::newRow("many blocks of grouped lines") << lines(5000, "line") + "li#ne\n"
                                                  << "Ln 5,001, Col 3"
                                                  << "Ln 5,001, Col 4";
    QTest::newRow("in a piece of a long line") << "x\n" + longLine + "#b\n"
                                               << "Ln 2, Col 140,001"
                                               << "Ln 2, Col 140,002";
    QTest::newRow("after pieces of long lines") << "x\n" + longLine + "\n" + longLine + "\n\tb#\n" + lines(3, "z")
                                                << "Ln 4, Col 3"
                                                << "Ln 4, Col 4";
    QTest::newRow("lines after a long one, in its last piece") << longLine + "\nx\ny#\n"
                                                               << "Ln 3, Col 2"
                                                               << "Ln 3, Col 3";
}

void ViewerPlacesTest::caretStatusGivesTheFilesLineAndColumn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    QFETCH(QString, afterRight);
    Viewer viewer;
    QVERIFY(viewer.window.openListedFile(viewer.file(bytes), QString(), true));
    // The longest row has over 280,000 bytes with the mark near its end, so loading must be
    // complete before the mark is searched for.
    QVERIFY(viewer.editor().finishLoading());
    viewer.caretOnMark();
    QCOMPARE(viewer.caretStatus(), status);
    QTest::keyClick(&viewer.editor(), Qt::Key_Right);
    QCOMPARE(viewer.caretStatus(), afterRight);
}

// The lines before a block are counted once and kept: an edit above the caret counts them again.
void ViewerPlacesTest::caretLineFollowsAnEditAboveIt()
{
    Viewer viewer;
    QVERIFY(viewer.window.openListedFile(viewer.file(lines(5000, "line") + "li#ne\n"), QString(), true));
    viewer.caretOnMark();
    // Reading the status before the edit matters: it has the lines counted once, so a count
    // wrongly kept would show up below as 5,001 again.
    QCOMPARE(viewer.caretStatus(), QStringLiteral("Ln 5,001, Col 3"));
    QTextCursor top(viewer.editor().document());
    top.insertText(QStringLiteral("new\nlines\n"));
    viewer.caretOnMark();
    QCOMPARE(viewer.caretStatus(), QStringLiteral("Ln 5,003, Col 3"));
    viewer.editor().undo();
    // Undoing can move the caret to the changed text, so the mark is looked up again.
    viewer.caretOnMark();
    QCOMPARE(viewer.caretStatus(), QStringLiteral("Ln 5,001, Col 3"));
}

void ViewerPlacesTest::goToLineMovesTheCaretToThatLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<int>>("chosen");
    // The upper limit the dialog must offer: the number of line ends plus one, as the empty line
    // after the last end counts too.
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<QString>("status");
    const QByteArray longLine(140000, 'a');
    QTest::newRow("deep in grouped lines") << lines(3000, "line") << std::optional<int>(2500) << 3001 << "Ln 2,500, Col 1";
    QTest::newRow("after the pieces of a long line") << "x\n" + longLine + "\ny\nz\n"
                                                     << std::optional<int>(4) << 5
                                                     << "Ln 4, Col 1";
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r\n") << std::optional<int>(3) << 4 << "Ln 3, Col 1";
    // An empty optional stands for a dialog closed without a choice; the caret must stay at the
    // start.
    QTest::newRow("cancelled") << lines(3000, "line") << std::optional<int>() << 3001 << "Ln 1, Col 1";
    // Longer than the part shown at once: the whole file is waited for.
    QTest::newRow("while the file loads") << lines(1000000, "0123456789") << std::optional<int>(999999) << 1000001
                                          << "Ln 999,999, Col 1";
}

void ViewerPlacesTest::goToLineMovesTheCaretToThatLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<int>, chosen);
    QFETCH(int, lastLine);
    QFETCH(QString, status);
    Viewer viewer;
    QVERIFY(viewer.window.openListedFile(viewer.file(bytes), QString(), true));
    // Ctrl+G is sent as a key press, and a window shortcut is triggered only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&viewer.window));
    auto* goToLine = viewer.window.findChild<QAction*>("GoToLine1");
    QVERIFY(goToLine);
    QCOMPARE(goToLine->text(), QStringLiteral("&Go to Line..."));
    // The answer has to be in place before the key press, since the scripted dialog replies while
    // the key is being handled.
    viewer.dialogs.line = chosen;
    QTest::keyClick(&viewer.editor(), Qt::Key_G, Qt::ControlModifier);
    // The whole list is compared, so the dialog must have been asked exactly once. Nothing here
    // waits for loading, so in the million-line row the command itself must have reached the end
    // of the file to offer 1,000,001.
    QCOMPARE(viewer.dialogs.offeredLines, (std::vector<std::pair<int, int>>{{1, lastLine}}));
    QCOMPARE(viewer.caretStatus(), status);
    QVERIFY(!viewer.editor().textCursor().hasSelection());
    if (chosen)
        QVERIFY(viewer.showsSelectionCentred());
}

void ViewerPlacesTest::openedOccurrenceIsShownWholeAndCentred_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // a hit's place; 0: the search text's first occurrence
    QTest::addColumn<int>("column");
    // 300 spaces before the word, so bringing it whole into view can take sideways scrolling as
    // well.
    const QByteArray farRight = QByteArray(300, ' ') + "needle";
    QTest::newRow("Edit, deep in the file") << lines(2000, "line") + "needle\n" + lines(50, "line") << 0 << 0;
    QTest::newRow("Edit, far right") << lines(2000, "line") + farRight + "\n" + lines(50, "line") << 0 << 0;
    QTest::newRow("hit, deep in the file") << lines(2000, "line") + "a needle\n" + lines(50, "line") << 2001 << 2;
    QTest::newRow("hit, far right") << lines(2000, "line") + farRight + "\n" + lines(50, "line") << 2001 << 300;
}

void ViewerPlacesTest::openedOccurrenceIsShownWholeAndCentred()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, column);
    Viewer viewer;
    const std::string path = viewer.file(bytes);
    // The final 6 is the length of "needle", so both ways of opening must select the same text.
    QVERIFY(line == 0 ? viewer.window.openListedFile(path, "needle", true)
                      : viewer.window.openListedFileAt(path, "needle", true, line, column, 6));
    // The rectangles checked below depend on the size the window has once it is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer.window));
    QCOMPARE(viewer.editor().textCursor().selectedText(), QStringLiteral("needle"));
    QVERIFY(viewer.showsSelectionCentred());
}

// Supplies main() with an application object and runs the class. The .moc include below is needed
// because a Q_OBJECT class defined in a .cpp file has its meta-object code generated into that
// file.
QTEST_MAIN(ViewerPlacesTest)
#include "tst_viewerplaces.moc"
