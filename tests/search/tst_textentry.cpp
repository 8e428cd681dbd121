/*
 * Drives the search window by keyboard and clipboard to check what reaches the search text and
 * what starts a search. Each test fills the settings file first, then calls start(), which opens
 * the window on a one-file tree and waits until it is active. Keys go either to a widget or to a
 * window handle; the second way passes through Qt's shortcut and focus handling, which the menu,
 * popup and Enter checks depend on. The directory total serves as the sign of a search: it stays
 * "0" until one has run.
 */
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A shown, active window whose search starts in a small tree.
struct Session : WindowSession {
    QTemporaryDir tree;

    // Settings a test needs must be written before this call, because the window is made from the
    // file here. The window has to be active, since focus and shortcuts depend on it; if it never
    // is, qFatal ends the whole program instead of letting later checks fail for an unrelated
    // reason.
    void start()
    {
        writeTestFile(tree.path(), "a.txt", "Size_t include Siz Include\n");
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        WindowSession::start();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window did not become active");
    }
    QComboBox* text() const { return control<QComboBox>("cmbText"); }
};

} // namespace

class TextEntryTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextIsSearchedAsTyped_data();
    void typedTextIsSearchedAsTyped();
    void enterInAnOpenListOnlyPicksTheEntry_data();
    void enterInAnOpenListOnlyPicksTheEntry();
    void altKeysReachTheFileMenuAndTheText();
    void textWithALineFeedCannotBePasted();
};

void TextEntryTest::typedTextIsSearchedAsTyped_data()
{
    QTest::addColumn<QString>("inHistory");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("typed");
    // Qt's editable combo box by default completes inline and ignores case, so either row could
    // end up searching for the stored entry: Siz could grow into Size_t, and Include could turn
    // into include.
    QTest::newRow("a prefix of an entry") << "Size_t" << true << "Siz";
    QTest::newRow("an entry in another case") << "include" << false << "Include";
}

void TextEntryTest::typedTextIsSearchedAsTyped()
{
    QFETCH(QString, inHistory);
    QFETCH(bool, ignoreCase);
    QFETCH(QString, typed);
    Session session;
    session.ini().writeString("History", "Text00", inHistory.toStdString());
    session.start();
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(ignoreCase);
    QLineEdit* edit = session.text()->lineEdit();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // The text itself has to be compared, because the stored entries occur in a.txt as well: a
    // search for Size_t instead of Siz would also give a total of 1. The typed text must also
    // become the first history entry and not merge with the similar one.
    QCOMPARE(session.window->GetSearchText(), typed);
    QCOMPARE(session.text()->itemText(0), typed);
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("1"));
}

void TextEntryTest::enterInAnOpenListOnlyPicksTheEntry_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("file type") << "FileMask1";
    QTest::newRow("search type") << "cmbSearchType";
    QTest::newRow("text history") << "cmbText";
}

void TextEntryTest::enterInAnOpenListOnlyPicksTheEntry()
{
    QFETCH(QString, list);
    Session session;
    // Two entries, so that the text history has an index 1 for the Down key to reach.
    session.ini().writeString("History", "Text00", "include");
    session.ini().writeString("History", "Text01", "Size_t");
    session.ini().writeString("Search", "Text", "Siz");
    session.start();
    auto* combo = session.control<QComboBox>(qPrintable(list));
    combo->setFocus();
    combo->showPopup();
    // The popup may not be up as soon as showPopup returns, and its window handle is needed next,
    // so this polls for it.
    QTRY_VERIFY(QApplication::activePopupWidget());
    // Keys go to the open list the way the window system delivers them.
    QWindow* popup = QApplication::activePopupWidget()->windowHandle();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentIndex(), 1);
    // No directory visited and no search running: the Return that picked the entry did not also
    // press Find.
    QCOMPARE(session.window->GetTotalDirs(), QStringLiteral("0"));
    QVERIFY(!session.window->isSearching());

    // With the list closed, Enter presses Find.
    QTest::keyClick(session.window->windowHandle(), Qt::Key_Return);
    QVERIFY(session.window->GetTotalDirs() != QStringLiteral("0"));
}

void TextEntryTest::altKeysReachTheFileMenuAndTheText()
{
    Session session;
    session.start();
    QWindow* window = session.window->windowHandle();
    auto* find = session.control<QPushButton>("btnStartSearch");
    // Two rounds, because Qt offers a shortcut claimed by several widgets to each of them in turn,
    // so a clash over Alt+F could stay hidden on the first press. The second round also shows that
    // Escape restored the starting state.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), session.control<QMenu>("F1"));
        QVERIFY(QApplication::focusWidget() != find);
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Escape leaves the menu bar itself active; a second Escape returns to the window.
        QTest::keyClick(window, Qt::Key_Escape);
    }
    QCOMPARE(session.window->GetTotalDirs(), QStringLiteral("0"));

    // Moves the focus away from the text first, so that finding it there afterwards is the work of
    // Alt+T.
    session.control<QCheckBox>("chkIgnoreCase")->setFocus();
    QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(session.text()->hasFocus());
}

// A match never spans a line end: a text holding a line feed could list a file without a hit.
void TextEntryTest::textWithALineFeedCannotBePasted()
{
    Session session;
    session.start();
    QLineEdit* edit = session.text()->lineEdit();
    edit->setFocus();
    // setText leaves the cursor at the end, so an accepted paste is appended: "in" and "clude"
    // give "include". That second paste also proves that Ctrl+V works here, so the unchanged "in"
    // after the first one means the text was refused.
    edit->setText(QStringLiteral("in"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\nf"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("in"));
    QGuiApplication::clipboard()->setText(QStringLiteral("clude"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("include"));
}

QTEST_MAIN(TextEntryTest)
#include "tst_textentry.moc"
