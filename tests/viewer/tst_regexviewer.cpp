/*
 * Opens files in a viewer window with a regular expression and checks which text is selected. Each
 * test builds a Viewer, which writes the content to a file in its own temporary directory and
 * opens it as a listed file. The tests then read the selection from the window's editor, in
 * positions of the shown text and not in bytes of the file.
 */
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Viewer {
    // Declared before the window because members are initialized in this order and the window's
    // initializer uses all three; they are destroyed after it, too.
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    TfrmFileViewer window{dir.filePath("rummagew.INI").toStdString(), boxes, dialogs};

    bool open(const QByteArray& content, const QString& pattern, bool ignoreCase)
    {
        writeTestFile(dir.path(), "file.txt", content);
        return window.openListedFile(dir.filePath("file.txt").toStdString(), pattern, ignoreCase,
            SearchType::RegularExpression);
    }
    QString selected() const { return window.editor().textCursor().selectedText(); }
    int selectionStart() const { return window.editor().textCursor().selectionStart(); }
};

} // namespace

class RegexViewerTest : public QObject {
    Q_OBJECT

private slots:
    void selectsTheFirstMatchOfThePattern_data();
    void selectsTheFirstMatchOfThePattern();
    void matchBeyondTheFirstLoadedPartIsSelectedWhenLoaded();
    void findAgainStaysTheLiteralFind();
};

void RegexViewerTest::selectsTheFirstMatchOfThePattern_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("start");
    // The "bar" at 4 fits the letters but is followed by a space, so the match is "baz" at 8: $
    // holds at a line's end, not just the text's.
    QTest::newRow("line end") << QByteArray("foo\nbar baz\nbars\n") << "ba[a-z]$" << false << "baz" << 8;
    QTest::newRow("line start ignoring case") << QByteArray("x foo\nFOO!\n") << "^foo" << true << "FOO" << 6;
    QTest::newRow("case matched") << QByteArray("FOO\nfoo\n") << "^foo" << false << "foo" << 4;
    QTest::newRow("UTF-8") << QByteArray("na\xC3\xAFve\n") << "a.v" << false << "a\u00EFv" << 1;
    QTest::newRow("Latin-1") << QByteArray("caf\xE9 noir\n") << "f.\\s" << false << "f\u00E9 " << 2;
    // A CRLF counts as one position, so "two" starts at 4 and its "o" is at 6. The pattern may
    // take the CR, but the selection holds the letter alone.
    QTest::newRow("after a CRLF line") << QByteArray("one\r\ntwo\r\n") << "o\\r?$" << false << "o" << 6;
}

void RegexViewerTest::selectsTheFirstMatchOfThePattern()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, pattern);
    QFETCH(bool, ignoreCase);
    QFETCH(QString, selected);
    QFETCH(int, start);
    Viewer viewer;
    QVERIFY(viewer.open(content, pattern, ignoreCase));
    QCOMPARE(viewer.selected(), selected);
    QCOMPARE(viewer.selectionStart(), start);
}

// The viewer shows a big file a part at a time; the match in a later part is selected once
// that part is in.
void RegexViewerTest::matchBeyondTheFirstLoadedPartIsSelectedWhenLoaded()
{
    QByteArray content;
    while (content.size() < 8 << 20)
        content.append("filler line 12345\n");
    // Filler lines end in five digits, so the six-digit pattern passes over them. This is the
    // place of the digits, 7 characters into the target line; the check takes the 7 off again.
    const int start = int(content.size()) + 7;
    content.append("target 123456\nfiller\n");
    Viewer viewer;
    QVERIFY(viewer.open(content, "[a-z]+ [0-9]{6}$", false));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.selected(), QStringLiteral("target 123456"), 60000);
    QCOMPARE(viewer.selectionStart(), start - 7);
}

void RegexViewerTest::findAgainStaysTheLiteralFind()
{
    Viewer viewer;
    QVERIFY(viewer.open("abc\naxc\na.c\n", "a.c", false));
    QCOMPARE(viewer.selectionStart(), 0);
    // The opening matched "abc" as an expression. The repeated find takes the dot as a dot, so it
    // passes "axc" at 4 and stops at 8.
    viewer.window.findChild<QAction*>("FindAgain1")->trigger();
    QCOMPARE(viewer.selected(), QStringLiteral("a.c"));
    QCOMPARE(viewer.selectionStart(), 8);
}

QTEST_MAIN(RegexViewerTest)
#include "tst_regexviewer.moc"
