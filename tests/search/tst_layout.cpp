/*
 * Checks the main window's layout in several typefaces and the names its counters give to
 * assistive technology. The layout test writes a typeface to the settings, starts and shows the
 * window, then measures frames, drop-down lists and the order of the search controls. The counter
 * test runs a small search and compares each accessible name with its heading and value. Settings
 * are written before start() in both.
 */
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTemporaryDir>

#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void controlsFitTheirFramesAndEntries_data();
    void controlsFitTheirFramesAndEntries();
    void countersAreNamedByTheirHeadings();
};

void LayoutTest::controlsFitTheirFramesAndEntries_data()
{
    QTest::addColumn<QString>("typeface");
    QTest::newRow("designed") << "Arial";
    // These rows exist only where the font is installed; otherwise Qt would put another font in
    // its place and the row would test something else.
    for (const char* wide : {"DejaVu Sans", "Liberation Mono"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(wide)))
            QTest::newRow(wide) << QString::fromLatin1(wide);
    }
}

void LayoutTest::controlsFitTheirFramesAndEntries()
{
    QFETCH(QString, typeface);
    WindowSession session;
    session.ini().writeString("Options", "FontName", typeface.toStdString());
    session.start();
    session.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    for (QGroupBox* group : session.window->findChildren<QGroupBox*>()) {
        const QRect inside = group->contentsRect();
        // geometry() is relative to the parent, so only direct children can be compared with the
        // group's own rectangle. Hidden controls are passed over.
        for (QWidget* control : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!control->isVisibleTo(group))
                continue;
            QVERIFY2(inside.contains(control->geometry()),
                qPrintable(control->objectName() + QStringLiteral(" over the frame of ") + group->objectName()));
        }
    }
    // Each list is as wide as its longest entry, as far as its frame allows; the open list
    // shows every entry in full.
    for (const char* name : {"cmbSearchType", "FileMask1", "DriveComboBox1"}) {
        auto* list = session.control<QComboBox>(name);
        // right() is the last pixel inside, hence the + 1. With a last pixel of 101 and a list
        // that starts at 10, the room is 92: a list that wants 120 need only be 92 wide, one that
        // wants 80 must have its 80.
        const int room = list->parentWidget()->contentsRect().right() + 1 - list->x();
        QVERIFY2(list->width() >= std::min(list->sizeHint().width(), room), name);
        QVERIFY2(list->view()->minimumWidth() >= list->view()->sizeHintForColumn(0), name);
    }
    auto* text = session.control<QComboBox>("cmbText");
    auto* find = session.control<QWidget>("btnStartSearch");
    auto* type = session.control<QComboBox>("cmbSearchType");
    // The comparison is strict because right() is still part of the control: equal values would
    // mean a shared pixel.
    QVERIFY(text->geometry().right() < find->x());
    QVERIFY(find->geometry().right() < type->x());
}

void LayoutTest::countersAreNamedByTheirHeadings()
{
    QTemporaryDir tree;
    writeTestFile(tree.path(), "a.txt", "needle");
    writeTestFile(tree.path(), "b.txt", "hay");
    WindowSession session;
    session.ini().writeString("StartLocation", "Directory", tree.path().toStdString());
    session.start();
    // Without an accessible interface the result is an empty string, so the comparison fails
    // instead of crashing.
    const auto readAloud = [&](const char* counter) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(session.control<QLabel>(counter));
        return read ? read->text(QAccessible::Name) : QString();
    };
    QCOMPARE(readAloud("lblTotDirs"), QStringLiteral("Total Dirs: 0"));
    session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
    session.control<QPushButton>("btnStartSearch")->click();
    // The tree is one directory with two files, and only a.txt holds the needle.
    QCOMPARE(readAloud("lblTotDirs"), session.control<QLabel>("lblTotDirsHdg")->text() + QStringLiteral(" 1"));
    QCOMPARE(readAloud("lblTotFiles"), session.control<QLabel>("lblTotFilesHdg")->text() + QStringLiteral(" 2"));
    QCOMPARE(readAloud("lblFilesFound"), session.control<QLabel>("lblFilesFoundHdg")->text() + QStringLiteral(" 1"));
}

// The test class is defined in this source file, so the moc output for it is included below.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
