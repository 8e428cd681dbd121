#include "hits/HitsModel.h"
#include "hits/HitsView.h"
#include "hits/HitsWindow.h"
#include "support/HitsWindowSession.h"

#include <QApplication>
#include <QClipboard>
#include <QSpinBox>
#include <QtTest>

// What the Hits window does at a key or from its menu.
class HitsCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void escapeClosesAndThePlaceIsKept();
    void copyOnAHeadingCopiesItsFile();
};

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
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString a = session.path("a.txt");
    QCOMPARE(QApplication::clipboard()->text(), a + ":1:needle x\n" + a + "-2-none\n" + a + ":3:ab needle NEEDLE\n");
    view.selectionModel()->select(session.hits().model().index(4, 0), QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(session.hits().model().index(5, 0), QItemSelectionModel::Select);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), session.path("b.txt") + ":1:one Needle\n");
}

QTEST_MAIN(HitsCommandsTest)
#include "tst_hitscommands.moc"
