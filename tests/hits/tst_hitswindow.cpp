/*
 * Checks the Hits window from search to screen: which rows it lists for the entries selected in
 * the main window, how matches are marked, and where the viewer lands when a row is opened. The
 * same match is counted in three ways: byte offsets in the model, character positions in the text
 * HitText makes for display, and positions in the viewer's document. The data-driven tests feed
 * encodings and line ends for which these differ. The window follows the selection while it is
 * open, so tests change the selection before or after showHits and read the rows back.
 */
#include "hits/HitText.h"
#include "hits/HitsModel.h"
#include "hits/HitsView.h"
#include "hits/HitsWindow.h"
#include "search/MainWindowHits.h"
#include "support/HitsWindowSession.h"
#include "viewer/TextFileEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class HitsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuOpensItByCtrlH();
    void showsTheSelectedEntriesGroupedAndMarked();
    void followsTheSelectionAndANewSearch();
    void aChangeCancelsWhatRuns();
    void contextLinesAndSettings();
    void groupsThatDoNotTouchAreSetApart_data();
    void groupsThatDoNotTouchAreSetApart();
    void enterOpensTheViewerAtTheHit();
    void hitIsMarkedAndOpenedAsTheSearchReadsIt_data();
    void hitIsMarkedAndOpenedAsTheSearchReadsIt();
    void copiesTheSelectedRows();
    void displayOfBytes_data();
    void displayOfBytes();
};

void HitsWindowTest::fileMenuOpensItByCtrlH()
{
    Session session;
    auto* fileMenu = session.control<QMenu>("F1");
    QAction* hits = session.window->findChild<QAction*>(QStringLiteral("FileHits"));
    QVERIFY(hits != nullptr);
    QCOMPARE(hits->text(), QStringLiteral("&Hits..."));
    QCOMPARE(hits->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    const QList<QAction*> actions = fileMenu->actions();
    QCOMPARE(actions.indexOf(hits), actions.indexOf(session.control<QAction>("FileOpen")) + 1);
    QVERIFY(!hits->isVisible()); // with Edit, beside found files only
    session.find(QStringLiteral("needle"));
    QVERIFY(hits->isVisible());
    session.window->show();
    // A shortcut needs its window to be active, so the key waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(session.window.get()));
    QTest::keyClick(session.window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(session.window->hitsWindow().window() != nullptr);
    QVERIFY(session.hits().isVisible());
    QCOMPARE(session.hits().windowTitle(), QStringLiteral("Hits"));
}

void HitsWindowTest::showsTheSelectedEntriesGroupedAndMarked()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({});
    session.window->showHits();
    QCOMPARE(session.rows(), QStringList({"a.txt (2)", "1:needle x", "3:ab needle NEEDLE", "b.txt (1)", "1:one Needle"}));
    const HitsModel::RowView row = session.hits().model().row(2);
    // Pairs of byte offset and length: in "ab needle NEEDLE" the matches start at 3 and 10, each 6
    // long.
    QCOMPARE(row.marks, (std::vector<std::pair<std::size_t, std::size_t>>{{3, 6}, {10, 6}}));
    // Counts lines, not matches: a.txt holds three matches on two lines and b.txt one, which makes
    // 3 and not 4.
    QCOMPARE(session.hits().model().hitCount(), 3u);
}

void HitsWindowTest::followsTheSelectionAndANewSearch()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.window->showHits();
    session.select({1});
    QCOMPARE(session.rows(), QStringList({"b.txt (1)", "1:one Needle"}));
    QCOMPARE(session.status(), QStringLiteral("1 hit in 1 file"));
    session.select({0, 1});
    QCOMPARE(session.rows().size(), 5);
    QCOMPARE(session.status(), QStringLiteral("3 hits in 2 files"));
    // A new search: its own rule and files, case now matched.
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(false);
    session.find(QStringLiteral("NEEDLE"));
    session.select({});
    QCOMPARE(session.rows(), QStringList({"a.txt (1)", "3:ab needle NEEDLE"}));
}

void HitsWindowTest::aChangeCancelsWhatRuns()
{
    Session session;
    QByteArray big;
    // About 4.8 MB, 400000 lines of 12 bytes, so that the search is still running when isSearching
    // is asked.
    for (int i = 0; i < 400000; ++i)
        big += "needle line\n";
    writeTestFile(session.tree.path(), "big.txt", big);
    session.find(QStringLiteral("needle"));
    session.select({2}); // big.txt
    session.window->showHits();
    QVERIFY(session.hits().isSearching());
    session.select({1});
    // The rows are b.txt's alone: nothing found in big.txt before the change may remain.
    QCOMPARE(session.rows(), QStringList({"b.txt (1)", "1:one Needle"}));
}

void HitsWindowTest::contextLinesAndSettings()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({0});
    session.window->showHits();
    auto* context = session.hits().findChild<QSpinBox*>();
    context->setValue(1);
    QCOMPARE(session.rows(), QStringList({"a.txt (2)", "1:needle x", "2-none", "3:ab needle NEEDLE"}));
    session.hits().resize(640, 300);
    session.hits().close();
    const IniFile ini = session.ini();
    QCOMPARE(ini.read().readInteger("HitsWindow", "Context", -1), 1);
    QCOMPARE(ini.read().readInteger("HitsWindow", "Width", -1), 640);
    // A second window on the same ini file has to start with what the first one stored on close.
    HitsWindow again(session.iniPath());
    QCOMPARE(again.findChild<QSpinBox*>()->value(), 1);
    QCOMPARE(again.width(), 640);
}

void HitsWindowTest::groupsThatDoNotTouchAreSetApart_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("no context, no separator") << 0 << QStringList({"e.txt (3)", "1:needle", "5:needle", "6:needle"});
    QTest::newRow("apart") << 1
                           << QStringList({"e.txt (3)", "1:needle", "2-two", "--", "4-four", "5:needle", "6:needle", "7-seven"});
    QTest::newRow("touching") << 2
                              << QStringList({"e.txt (3)", "1:needle", "2-two", "3-three", "4-four", "5:needle", "6:needle",
                                     "7-seven"});
}

void HitsWindowTest::groupsThatDoNotTouchAreSetApart()
{
    QFETCH(int, context);
    Session session;
    writeTestFile(session.tree.path(), "e.txt", "needle\ntwo\nthree\nfour\nneedle\nneedle\nseven\n");
    session.find(QStringLiteral("needle"));
    session.select({static_cast<int>(session.listed().indexOf(session.path("e.txt")))});
    session.window->showHits();
    session.hits().findChild<QSpinBox*>()->setValue(context);
    QTEST(session.rows(), "rows");
    // The copy of the file is grep's.
    const QString e = session.path("e.txt");
    session.hits().view().selectionModel()->select(session.hits().model().index(0, 0), QItemSelectionModel::Select);
    session.hits().copySelection();
    // Of the three cases, context 1 leaves a gap with context shown, so its copy has one separator
    // line and the others have none.
    QCOMPARE(QApplication::clipboard()->text().count(QStringLiteral("\n--\n")), context == 1 ? 1 : 0);
    QVERIFY(QApplication::clipboard()->text().startsWith(e + ":1:needle\n"));
}

void HitsWindowTest::enterOpensTheViewerAtTheHit()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({0});
    session.window->showHits();
    QCOMPARE(session.rows().size(), 3);
    HitsView& view = session.hits().view();
    view.setCurrentIndex(session.hits().model().index(2, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    QTRY_VERIFY(session.viewer->isVisible());
    // The editor may hold several lines in one block: positions are counted in its text.
    const int lineStart = static_cast<int>(session.viewer->editor().document()->toPlainText().indexOf(u"ab needle"));
    const QTextCursor caret = session.viewer->editor().textCursor();
    QCOMPARE(caret.selectionStart(), lineStart + 3);
    QCOMPARE(caret.selectedText(), QStringLiteral("needle"));
    QVERIFY(QTest::qWaitForWindowActive(session.viewer.get()));
    // Nothing was typed in the viewer: F3 repeats the search that came with the hit, and finding
    // NEEDLE shows that case is still ignored.
    QTest::keyClick(&session.viewer->editor(), Qt::Key_F3);
    const QTextCursor next = session.viewer->editor().textCursor();
    QCOMPARE(next.selectionStart(), lineStart + 10);
    QCOMPARE(next.selectedText(), QStringLiteral("NEEDLE"));
    // Double-click on a heading opens nothing; on a hit, that hit.
    session.viewer->close();
    const QRect first = view.visualRect(session.hits().model().index(1, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, first.center());
    QTRY_VERIFY(session.viewer->isVisible());
    QCOMPARE(session.viewer->editor().textCursor().selectionStart(), 0);
}

// The hits decide UTF-8 or Latin-1 for each line and end lines at line feeds only; the viewer
// decodes the whole file one way and ends lines at a lone CR too: a hit marks and opens the
// bytes the search found all the same.
void HitsWindowTest::hitIsMarkedAndOpenedAsTheSearchReadsIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("shownLine"); // in the viewer, from 1
    // The byte ff makes the file as a whole invalid UTF-8, so the viewer shows the two bytes of
    // the first letter as two characters, while the hit's own line counts them as one.
    QTest::newRow("a UTF-8 line in a Latin-1 file") << QByteArray("\xc3\xa9 needle\n\xff\n") << 1;
    // To the search this is one line; the viewer breaks it at both carriage returns, so the match
    // is on its third.
    QTest::newRow("lone carriage returns") << QByteArray("a\rb\rneedle\n") << 3;
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfneedle\n") << 1;
    // The length is given since the bytes contain zeros: 2 for the byte-order mark, 2 for the
    // separator, 12 for needle and 2 for the line feed. U+2029 must not count as a line end.
    QTest::newRow("UTF-16 with a paragraph separator")
        << QByteArray("\xff\xfe\x29\x20n\0e\0e\0d\0l\0e\0\n\0", 18) << 1;
    QTest::newRow("beyond the basic plane") << QByteArray("\xf0\x9f\x98\x80 x\r\nab \xf0\x9f\x98\x80needle\r\n") << 2;
}

void HitsWindowTest::hitIsMarkedAndOpenedAsTheSearchReadsIt()
{
    QFETCH(QByteArray, content);
    Session session;
    writeTestFile(session.tree.path(), "d.txt", content);
    session.find(QStringLiteral("needle"));
    const int entry = static_cast<int>(session.listed().indexOf(session.path("d.txt")));
    QVERIFY(entry >= 0);
    session.select({entry});
    session.window->showHits();
    QCOMPARE(session.rows().size(), 2);
    const HitsModel::RowView hit = session.hits().model().row(1);
    // Turns the byte marks into positions in a QString, so that mid can cut out the match.
    const HitText shown = HitText::of(hit.text, hit.marks);
    QCOMPARE(shown.marks.size(), std::size_t{1});
    QCOMPARE(shown.text.mid(shown.marks.front().first, shown.marks.front().second), QStringLiteral("needle"));
    session.hits().openRow(1);
    QTRY_VERIFY(session.viewer->isVisible());
    const QTextCursor caret = session.viewer->editor().textCursor();
    QCOMPARE(caret.selectedText(), QStringLiteral("needle"));
    const QString before = session.viewer->editor().document()->toPlainText().left(caret.selectionStart());
    // The line is one more than the line ends before the selection, be they line feeds or U+2028.
    QTEST(int(before.count(u'\n') + before.count(QChar(0x2028))) + 1, "shownLine");
}

void HitsWindowTest::copiesTheSelectedRows()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({});
    session.window->showHits();
    QCOMPARE(session.rows().size(), 5);
    HitsView& view = session.hits().view();
    // Selects the headings as well, and the copy must still hold each line once.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString a = session.path("a.txt");
    const QString b = session.path("b.txt");
    QCOMPARE(QApplication::clipboard()->text(),
        a + ":1:needle x\n" + a + ":3:ab needle NEEDLE\n" + b + ":1:one Needle\n");
}

void HitsWindowTest::displayOfBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("markOffset");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("markStart");
    QTest::addColumn<int>("markLength");
    // The length keeps the zero byte in. Bytes 0 and 1 become U+2400 and U+2401 and 7f becomes
    // U+2421, one character each, so the mark stays at 3.
    QTest::newRow("control bytes") << QByteArray("a\0\x01key\x7f", 7) << 3 << QStringLiteral("a\u2400\u2401key\u2421") << 3 << 3;
    QTest::newRow("tab as a space") << QByteArray("\t\tkey;") << 2 << QStringLiteral("  key;") << 2 << 3;
    QTest::newRow("crlf end left out") << QByteArray("a key\r") << 2 << QStringLiteral("a key") << 2 << 3;
    // The mark covers k, e and the carriage return; that last byte is not shown, so the length
    // shrinks from 3 to 2.
    QTest::newRow("mark on the crlf end clipped") << QByteArray("a ke\r") << 2 << QStringLiteral("a ke") << 2 << 2;
    QTest::newRow("inner carriage return shown") << QByteArray("\rkey") << 1 << QStringLiteral("\u240dkey") << 1 << 3;
    // The first letter is two bytes but one character, so byte 3 becomes position 2.
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9 key") << 3 << QStringLiteral("\u00e9 key") << 2 << 3;
    // e9 before a space is not UTF-8, so the line is read as Latin-1, where bytes and characters
    // agree.
    QTest::newRow("latin-1") << QByteArray("\xe9 key") << 2 << QStringLiteral("\u00e9 key") << 2 << 3;
    QTest::newRow("beyond the basic plane") << QByteArray("\xf0\x9f\x98\x80key") << 4 << QStringLiteral("\U0001F600key") << 2 << 3;
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfkey") << 3 << QStringLiteral("\uFEFFkey") << 1 << 3;
}

void HitsWindowTest::displayOfBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, markOffset);
    // The mark is 3 bytes long for every row of the table; a different length in the result comes
    // from the conversion.
    const HitText text = HitText::of(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        {{static_cast<std::size_t>(markOffset), 3}});
    QTEST(text.text, "shown");
    QCOMPARE(text.marks.size(), std::size_t{1});
    QTEST(text.marks.front().first, "markStart");
    QTEST(text.marks.front().second, "markLength");
}

QTEST_MAIN(HitsWindowTest)
#include "tst_hitswindow.moc"
