#include "dialogs/TfrmSearchOptions.h"
#include "support/DialogSession.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A search options dialog over a settings file of its own, shown so that the test can work it.
struct Session : DialogSession<TfrmSearchOptions> {
    void open()
    {
        dialog = std::make_unique<TfrmSearchOptions>(iniPath().toStdString(), true, boxes);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(name); }
    // What the controls hold, one line.
    QString shown() const
    {
        return edit("edtExcludeFolders")->text() + '|' + edit("edtExcludeFiles")->text() + '|'
            + edit("edtLargestFile")->text() + '|' + (check("chkSkipBinary")->isChecked() ? "binary" : "-") + '|'
            + (check("chkFollowGitignore")->isChecked() ? "gitignore" : "-") + '|'
            + (check("chkSearchHidden")->isChecked() ? "hidden" : "-") + '|'
            + (check("chkDeleteToTrash")->isChecked() ? "trash" : "-");
    }
};

const QByteArray Stored = "[SearchOptions]\nExcludeFolders=node_modules;build*\nExcludeFiles=*.o\n"
                          "LargestFile=10M\nSkipBinary=1\nFollowGitignore=1\nSearchHidden=1\nDeleteToTrash=1\n[Search]\nText=kept\n";

} // namespace

class SearchOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithWhatTheFileHolds_data();
    void opensWithWhatTheFileHolds();
    void keyboardFillsEveryControlAndOkWritesTheKeys();
    void largestFileTakesOnlyASize_data();
    void largestFileTakesOnlyASize();
    void defaultsResetTheControlsAndCancelWritesNothing();
    void unwritableSettingsFileKeepsTheDialogOpen();
};

void SearchOptionsTest::opensWithWhatTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("|||-|-|-|-");
    QTest::newRow("stored") << Stored << QStringLiteral("node_modules;build*|*.o|10M|binary|gitignore|hidden|trash");
    QTest::newRow("no size") << QByteArray("[SearchOptions]\nLargestFile=big\n") << QStringLiteral("|||-|-|-|-");
}

void SearchOptionsTest::opensWithWhatTheFileHolds()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    Session session;
    if (!file.isEmpty())
        session.store(file);
    session.open();
    QCOMPARE(session.shown(), shown);
    QCOMPARE(session.dialog->windowTitle(), QStringLiteral("Search Options"));
    QVERIFY(!session.dialog->OKPressed());
}

// The way a new user goes: Alt and the underlined letter, typing, Enter for OK.
void SearchOptionsTest::keyboardFillsEveryControlAndOkWritesTheKeys()
{
    Session session;
    session.store("[SearchOptions]\nDeleteToTrash=1\n");
    session.open();
    QWidget* dialog = session.dialog.get();
    QCOMPARE(QApplication::focusWidget(), session.edit("edtExcludeFolders"));
    QTest::keyClicks(QApplication::focusWidget(), "node_modules;build*");
    QTest::keyClick(dialog, Qt::Key_F, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), "*.min.js");
    QTest::keyClick(dialog, Qt::Key_L, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), "2G");
    QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
    QTest::keyClick(dialog, Qt::Key_H, Qt::AltModifier);
    // A check box's letter clicks it a moment later, as a button's does.
    QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(session.shown(), QStringLiteral("node_modules;build*|*.min.js|2G|binary|gitignore|hidden|-"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(session.dialog->OKPressed());
    QVERIFY(!session.dialog->isVisible());
    QCOMPARE(session.stored(), QByteArray("[SearchOptions]\nDeleteToTrash=0\nExcludeFolders=node_modules;build*\n"
                                          "ExcludeFiles=*.min.js\nLargestFile=2G\nSkipBinary=1\nFollowGitignore=1\n"
                                          "SearchHidden=1\n"));
}

void SearchOptionsTest::largestFileTakesOnlyASize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    QTest::newRow("bytes") << "1500"
                           << "1500";
    QTest::newRow("unit") << "64k"
                          << "64k";
    QTest::newRow("blank and sign") << " -5"
                                    << "5";
    QTest::newRow("unknown unit") << "1T"
                                  << "1";
    QTest::newRow("two units") << "1KM"
                               << "1K";
    QTest::newRow("fraction") << "1.5M"
                              << "15M";
}

void SearchOptionsTest::largestFileTakesOnlyASize()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);
    Session session;
    session.open();
    session.edit("edtLargestFile")->setFocus();
    QTest::keyClicks(session.edit("edtLargestFile"), typed);
    QCOMPARE(session.edit("edtLargestFile")->text(), held);
}

void SearchOptionsTest::defaultsResetTheControlsAndCancelWritesNothing()
{
    Session session;
    session.store(Stored);
    session.open();
    QTest::mouseClick(session.control<QPushButton>("btnDefaults"), Qt::LeftButton);
    QCOMPARE(session.shown(), QStringLiteral("|||-|-|-|-"));
    QCOMPARE(session.stored(), Stored);
    QTest::keyClick(session.dialog.get(), Qt::Key_Escape);
    QVERIFY(!session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    QCOMPARE(session.stored(), Stored);
}

void SearchOptionsTest::unwritableSettingsFileKeepsTheDialogOpen()
{
    Session session;
    session.dialog = std::make_unique<TfrmSearchOptions>(
        session.directory.filePath(QStringLiteral("missing/rummagew.INI")).toStdString(), true, session.boxes);
    session.dialog->show();
    QTest::mouseClick(session.control<QPushButton>("btnOK"), Qt::LeftButton);
    QVERIFY(session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
}

QTEST_MAIN(SearchOptionsTest)
#include "tst_searchoptions.moc"
