/*
 * Checks window placement at two levels. The first test writes a position to the session's
 * settings, starts the session and reads where the window's frame ended up; the second calls
 * reachablePosition directly with invented screens, so it can cover several monitors.
 */
#include "support/WindowSession.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <climits>

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void storedMainWindowPositionIsKeptOrBroughtOnScreen_data();
    void storedMainWindowPositionIsKeptOrBroughtOnScreen();
    void windowOffEveryScreenGoesInsideTheNearest();
};

void WindowPlacementTest::storedMainWindowPositionIsKeptOrBroughtOnScreen_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("kept");
    // Rows give top before left, the reverse of QPoint's x, y order.
    QTest::newRow("on screen") << 50 << 60 << true;
    // With left at 700, a strip 100 pixels wide stays on the 800 pixel screen, which is enough to
    // leave the window alone.
    QTest::newRow("partly off, title bar reachable") << 100 << 700 << true;
    // Adding a height to INT_MAX would overflow an int, so the extreme rows also exercise the
    // arithmetic.
    QTest::newRow("far below and right") << INT_MAX << 70000 << false;
    QTest::newRow("far above and left") << INT_MIN << INT_MIN << false;
    QTest::newRow("just below the bottom edge") << 800 << 0 << false;
    QTest::newRow("title bar above the top edge") << -100 << 60 << false;
}

void WindowPlacementTest::storedMainWindowPositionIsKeptOrBroughtOnScreen()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(bool, kept);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(800, 800)); // the rows above assume the offscreen screen
    WindowSession session;
    // The position must be stored before start(), so that the window finds it when it is created.
    session.ini().writeInteger("MainWindowPosition", "Top", top);
    session.ini().writeInteger("MainWindowPosition", "Left", left);
    session.start();
    const QRect frame = session.window->frameGeometry();
    if (kept) {
        QCOMPARE(frame.topLeft(), QPoint(left, top));
    } else {
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
    }
}

void WindowPlacementTest::windowOffEveryScreenGoesInsideTheNearest()
{
    const QList<QRect> screens{QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)};
    const QSize size(300, 200);
    // The second screen ends at x = 800 + 1024 = 1824, so the window's left edge moves to 1524; y
    // = 300 already fits and stays.
    QCOMPARE(reachablePosition(QPoint(5000, 300), size, screens), QPoint(1824 - 300, 300));
    // The first screen is nearest: x is raised to 0 and y lowered to 600 - 200 = 400.
    QCOMPARE(reachablePosition(QPoint(-900, 900), size, screens), QPoint(0, 400));
    // The bottom edge would be at 850, below the screen's 768, but the top of the window is on
    // screen, so the position is returned unchanged.
    QCOMPARE(reachablePosition(QPoint(900, 650), size, screens), QPoint(900, 650));
    // A window larger than the screen keeps its top left corner on it.
    QCOMPARE(reachablePosition(QPoint(3000, -50), QSize(2000, 900), screens), QPoint(800, 0));
}

QTEST_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
