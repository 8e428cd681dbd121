/*
 * Runs the Hits window's keys and menu entries and checks what comes out: clipboard text, stored
 * settings, the viewer's selection and the rows shown. A test builds a Session, searches for
 * needle, opens the window with showHits and addresses rows by number, counting a file's heading
 * and then its lines. Steps that open a menu, a folder or the viewer are awaited with QTRY macros,
 * because their effect may come later from the event loop.
 */
#include "hits/HitsModel.h"
#include "hits/HitsView.h"
#include "hits/HitsWindow.h"
#include "support/HitsWindowSession.h"
#include "viewer/TextFileEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QSpinBox>
#include <QTextCursor>
#include <QtTest>

// What the Hits window does at a key or from its menu.
class HitsCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void escapeClosesAndThePlaceIsKept();
    void copyOnAHeadingCopiesItsFile();
    void menuOnAHit();
    void aSavedFileIsFoundAgain();
};

namespace {

// The file manager's stand-in: without a session bus each folder goes to the desktop's handler.
class UrlHandler : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;
    // QDesktopServices calls this by name through the meta-object, so it must stay invokable and
    // take one QUrl.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
};

QAction* menuItem(HitsWindow& hits, const char* name)
{
    return hits.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

void HitsCommandsTest::escapeClosesAndThePlaceIsKept()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.window->showHits();
    session.hits().resize(640, 300);
    QTest::keyClick(&session.hits().view(), Qt::Key_Escape);
    QVERIFY(!session.hits().isVisible());
    QCOMPARE(session.ini().read().readInteger("HitsWindow", "Width", -1), 640);
    // Open when the main window ends.
    session.window->showHits();
    // A second size, so that the values read after stop cannot be those stored at Escape.
    session.hits().resize(500, 260);
    session.stop();
    QCOMPARE(session.ini().read().readInteger("HitsWindow", "Width", -1), 500);
    QCOMPARE(session.ini().read().readInteger("HitsWindow", "Height", -1), 260);
}

void HitsCommandsTest::copyOnAHeadingCopiesItsFile()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({});
    session.window->showHits();
    session.hits().findChild<QSpinBox*>()->setValue(1);
    QCOMPARE(session.rows().size(), 6);
    HitsView& view = session.hits().view();
    // The heading of a.txt, and the line of b.txt besides the heading of b.txt.
    view.selectionModel()->select(session.hits().model().index(0, 0), QItemSelectionModel::ClearAndSelect);
    // A heading stands for its file's lines; a hit is copied with colons around its number and a
    // context line with hyphens.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString a = session.path("a.txt");
    QCOMPARE(QApplication::clipboard()->text(), a + ":1:needle x\n" + a + "-2-none\n" + a + ":3:ab needle NEEDLE\n");
    view.selectionModel()->select(session.hits().model().index(4, 0), QItemSelectionModel::ClearAndSelect);
    // Row 5 is already covered by the heading in row 4, and its line must still be copied once.
    view.selectionModel()->select(session.hits().model().index(5, 0), QItemSelectionModel::Select);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), session.path("b.txt") + ":1:one Needle\n");
}

void HitsCommandsTest::menuOnAHit()
{
    // Set before the Session exists, so that a later connection to the session bus fails and the
    // folder reaches the URL handler.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({});
    session.window->showHits();
    QCOMPARE(session.rows().size(), 5);
    HitsWindow& hits = session.hits();
    HitsView& view = hits.view();
    const QRect second = view.visualRect(hits.model().index(2, 0)); // a.txt's line 3
    // Item views take context menu events on the viewport, so the position is given in its
    // coordinates and again in those of the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, second.center(), view.viewport()->mapToGlobal(second.center()));
    QApplication::sendEvent(view.viewport(), &click);
    QTRY_VERIFY(hits.menu().isVisible());
    QStringList items;
    for (const QAction* action : hits.menu().actions()) {
        if (!action->isSeparator())
            items.append(action->text() + u'\t' + action->shortcut().toString());
    }
    QCOMPARE(items, QStringList({"&Copy\tCtrl+C", "Copy &Path\t", "&Open\tReturn", "Open Containing &Folder\t", "Show in &List\t"}));
    hits.menu().close();
    const QString a = session.path("a.txt");
    menuItem(hits, "hitsCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), a + ":3:ab needle NEEDLE\n");
    menuItem(hits, "hitsCopyPath")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), a + u'\n');
    UrlHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    menuItem(hits, "hitsFolder")->trigger();
    QTRY_COMPARE(handler.opened, QList<QUrl>({QUrl::fromLocalFile(session.tree.path())}));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    menuItem(hits, "hitsOpen")->trigger();
    QTRY_VERIFY(session.viewer->isVisible());
    QCOMPARE(session.viewer->editor().textCursor().selectedText(), QStringLiteral("needle"));
    QVERIFY(session.viewer->editor().textCursor().selectionStart() > 0);
    session.viewer->close();
    menuItem(hits, "hitsShowInList")->trigger();
    const QModelIndexList chosen = session.list()->selectionModel()->selectedIndexes();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(session.listed().at(chosen.front().row()), a);
    // Selecting a.txt in the list narrows the Hits window to it, so b.txt's rows are gone.
    QCOMPARE(session.rows(), QStringList({"a.txt (2)", "1:needle x", "3:ab needle NEEDLE"}));
}

void HitsCommandsTest::aSavedFileIsFoundAgain()
{
    Session session;
    session.find(QStringLiteral("needle"));
    session.select({});
    session.window->showHits();
    QCOMPARE(session.rows().size(), 5);
    session.hits().openRow(1);
    QTRY_VERIFY(session.viewer->isVisible());
    QTextCursor end(session.viewer->editor().document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("needle again\n"));
    session.viewer->findChild<QAction*>(QStringLiteral("FileSave"))->trigger();
    QVERIFY(!session.viewer->editor().isModified());
    // No search is started here: saving alone brings the third hit in.
    QCOMPARE(session.rows(),
        QStringList({"a.txt (3)", "1:needle x", "3:ab needle NEEDLE", "4:needle again", "b.txt (1)", "1:one Needle"}));
}

QTEST_MAIN(HitsCommandsTest)
#include "tst_hitscommands.moc"
