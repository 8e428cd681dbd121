/*
 * Drives the print dialog through a PrintSession and compares its texts, settings, hints and
 * layout with fixed expectations; no job is printed here. Each test builds its own session, so no
 * settings or message boxes carry over. Whatever the dialog must find at its start is prepared
 * before open(), and what it saves is looked at after finish(). The functions ending in _data
 * supply the rows for the test of the same name, which runs once for each row.
 */
#include "support/PrintSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

// The print dialog's controls, texts and settings.
class PrintDialogTest : public QObject {
    Q_OBJECT

private slots:
    void itemTextsFollowTheSelectionCount_data();
    void itemTextsFollowTheSelectionCount();
    void storedPrintInfoIsHeldToTheItems_data();
    void storedPrintInfoIsHeldToTheItems();
    void sevenKeysAreWrittenInOrderAndMarginsUnchanged();
    void unwritableSettingsFileIsReported();
    void hintsFollowTheMainWindow_data();
    void hintsFollowTheMainWindow();
    void mainFontIsTakenAndFootersKeepTheirGap();
};

void PrintDialogTest::itemTextsFollowTheSelectionCount_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("contentsText");
    // The number is left out for exactly one file; zero takes the plural form with its number,
    // like three.
    QTest::newRow("none") << 0 << "List of 0 Selected Files"
                          << "Contents of 0 Selected Files";
    QTest::newRow("one") << 1 << "List of Selected File"
                         << "Contents of Selected File";
    QTest::newRow("three") << 3 << "List of 3 Selected Files"
                           << "Contents of 3 Selected Files";
}

void PrintDialogTest::itemTextsFollowTheSelectionCount()
{
    QFETCH(int, selected);
    QFETCH(QString, listText);
    QFETCH(QString, contentsText);
    PrintSession session;
    // Five results against at most three selected rows, so a text that counted the results instead
    // of the selection would show 5.
    session.results = madeUpPaths(5);
    std::vector<int> rows;
    for (int row = 0; row < selected; ++row)
        rows.push_back(row);
    session.open(rows);
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem0")->text(), QStringLiteral("&List of All Files"));
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem1")->text(), listText);
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem2")->text(), contentsText);
    QCOMPARE(session.dialog->windowTitle(), QStringLiteral("Print"));
}

void PrintDialogTest::storedPrintInfoIsHeldToTheItems_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("marked");
    // An empty string means that the test writes no key at all, so this row covers a settings file
    // without PrintInfo.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("list of selected") << "1" << 1;
    // Values are held to -1 through 2: 7 comes down to the last item, 2, and -5 comes up to -1,
    // which marks no item.
    QTest::newRow("above the items") << "7" << 2;
    QTest::newRow("below the items") << "-5" << -1;
}

void PrintDialogTest::storedPrintInfoIsHeldToTheItems()
{
    QFETCH(QString, stored);
    QFETCH(int, marked);
    PrintSession session;
    if (!stored.isEmpty())
        session.ini().writeString("Print", "PrintInfo", stored.toStdString());
    session.open();
    QCOMPARE(checkedItem(session), marked);
    session.finish();
    // The held value replaces the stored one, so 7 is read back as 2. The fallback 99 matches no
    // row, so a key that was not written fails here.
    QCOMPARE(session.ini().read().readInteger("Print", "PrintInfo", 99), marked);
}

void PrintDialogTest::sevenKeysAreWrittenInOrderAndMarginsUnchanged()
{
    PrintSession session;
    session.ini().writeString("Print", "LeftMargin", "150");
    session.ini().writeString("Print", "BottomMargin", "99999"); // beyond a 16-bit margin
    session.open();
    session.control<QCheckBox>("chkFooters")->setChecked(false);
    session.choose(2);
    session.finish();

    QFile file(QString::fromStdString(session.iniPath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both kinds of line end are accepted. The stored 150 comes back as it was, 99999 comes back
    // as 50, and the two margins that were not stored appear as 100.
    QCOMPARE(QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
        QStringList({"[Print]", "LeftMargin=150", "BottomMargin=50", "TopMargin=100", "RightMargin=100",
            "PrintInfo=2", "Headings=1", "Footers=0"}));
}

void PrintDialogTest::unwritableSettingsFileIsReported()
{
    PrintSession session;
    // Inside a "directory" that is a regular file the settings cannot be written, also by root.
    const QString blocker = session.directory.filePath(QStringLiteral("not-a-directory"));
    // Opening for writing creates the file; the temporary QFile closes it again at the end of the
    // statement.
    QFile(blocker).open(QIODevice::WriteOnly);
    session.settingsPath = (blocker + QStringLiteral("/rummagew.INI")).toStdString();
    session.open();
    session.finish();
    QCOMPARE(session.boxes.texts(),
        QStringList{QStringLiteral("Unable to write to ") + QString::fromStdString(session.settingsPath)});
    // The comparison above leaves the test when no box was shown, so front() has an element here.
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
}

void PrintDialogTest::hintsFollowTheMainWindow_data()
{
    QTest::addColumn<bool>("showHints");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void PrintDialogTest::hintsFollowTheMainWindow()
{
    QFETCH(bool, showHints);
    PrintSession session;
    session.open({}, showHints);
    QVERIFY(QTest::qWaitForWindowExposed(session.dialog));
    auto* print = session.control<QPushButton>("btnOK");
    // The button carries its hint text in both rows; the setting decides only whether it is shown.
    QCOMPARE(print->toolTip(), QStringLiteral("Start printing according to current settings"));
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), print->mapToGlobal(QPoint(5, 5)));
    // sendEvent() delivers the event before it returns, so the result can be checked without
    // waiting.
    QApplication::sendEvent(print, &event);
    QCOMPARE(QToolTip::isVisible(), showHints);
    // The tip belongs to the whole application, so one left by the "on" row could count as visible
    // in the "off" row.
    QToolTip::hideText();
}

void PrintDialogTest::mainFontIsTakenAndFootersKeepTheirGap()
{
    PrintSession session;
    session.open();
    auto* headings = session.control<QCheckBox>("chkHeadings");
    auto* footers = session.control<QCheckBox>("chkFooters");
    // Measured from the right edge of one box to the left edge of the other, before the font
    // changes. If the larger font widens the headings box by 30 pixels, the footers box has to
    // move right by 30 too.
    const int gap = footers->x() - (headings->x() + headings->width());
    QFont large(QStringLiteral("Liberation Serif"));
    large.setPixelSize(22);
    session.dialog->TakeMainFont(large);
    QCOMPARE(session.dialog->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(footers->font().pixelSize(), 22);
    QVERIFY(headings->width() >= headings->sizeHint().width());
    QCOMPARE(footers->x() - (headings->x() + headings->width()), gap);
}

QTEST_MAIN(PrintDialogTest)
#include "tst_printdialog.moc"
