/*
 * Works the search options dialog through its real widgets and compares what the controls, the
 * settings file and the message list hold afterwards. Each test makes its own Session and, where
 * it needs settings, stores the file before the dialog is built, since the controls are checked
 * against it right after opening. Results are read back through shown() for the controls, stored()
 * for the file and boxes.shown for the messages.
 */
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
        // Both waits matter to the keyboard test: QApplication::focusWidget() is null while no
        // window of the application is active, and the keys are sent to that widget.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(name); }
    // What the controls hold, one line.
    QString shown() const
    {
        // The order is fixed: folders, files, largest size, then the four check boxes, each a word
        // when ticked and "-" when not. With nothing set this gives "|||-|-|-|-".
        return edit("edtExcludeFolders")->text() + '|' + edit("edtExcludeFiles")->text() + '|'
            + edit("edtLargestFile")->text() + '|' + (check("chkSkipBinary")->isChecked() ? "binary" : "-") + '|'
            + (check("chkFollowGitignore")->isChecked() ? "gitignore" : "-") + '|'
            + (check("chkSearchHidden")->isChecked() ? "hidden" : "-") + '|'
            + (check("chkDeleteToTrash")->isChecked() ? "trash" : "-");
    }
};

// All seven settings differ from the blank state, so a reset shows in each part of shown(). The
// [Search] section makes a byte comparison also notice a lost neighbour section.
const QByteArray Stored = "[SearchOptions]\nExcludeFolders=node_modules;build*\nExcludeFiles=*.o\n"
                          "LargestFile=10M\nSkipBinary=1\nFollowGitignore=1\nSearchHidden=1\nDeleteToTrash=1\n[Search]\nText=kept\n";

} // namespace

class SearchOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs these by name: the _data slot fills the table and the slot without the suffix
    // runs once per row, so the two must be renamed together.
    void opensWithWhatTheFileHolds_data();
    void opensWithWhatTheFileHolds();
    void keyboardFillsEveryControlAndOkWritesTheKeys();
    void okRefusesWhatTheCommandLineRefuses_data();
    void okRefusesWhatTheCommandLineRefuses();
    void defaultsResetTheControlsAndCancelWritesNothing();
    void unwritableSettingsFileKeepsTheDialogOpen();
};

void SearchOptionsTest::opensWithWhatTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("|||-|-|-|-");
    QTest::newRow("stored") << Stored << QStringLiteral("node_modules;build*|*.o|10M|binary|gitignore|hidden|trash");
    // A stored size that is no size leaves the field empty instead of showing "big".
    QTest::newRow("no size") << QByteArray("[SearchOptions]\nLargestFile=big\n") << QStringLiteral("|||-|-|-|-");
}

void SearchOptionsTest::opensWithWhatTheFileHolds()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    Session session;
    // An empty array stands for no file at all, not for a file without content.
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
    // The trash box is the only one that starts ticked, so Alt+T has to clear it while the other
    // three letters have to tick theirs.
    session.store("[SearchOptions]\nDeleteToTrash=1\n");
    session.open();
    QWidget* dialog = session.dialog.get();
    // The folder field has the focus from the start, which is why the first text needs no
    // shortcut.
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
    // Waiting here also keeps Enter from arriving before the last click has changed its box.
    QTRY_COMPARE(session.shown(), QStringLiteral("node_modules;build*|*.min.js|2G|binary|gitignore|hidden|-"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(session.dialog->OKPressed());
    QVERIFY(!session.dialog->isVisible());
    // DeleteToTrash was in the file already and keeps its place; the six new keys follow it. A
    // cleared box is written as 0, not left out.
    QCOMPARE(session.stored(), QByteArray("[SearchOptions]\nDeleteToTrash=0\nExcludeFolders=node_modules;build*\n"
                                          "ExcludeFiles=*.min.js\nLargestFile=2G\nSkipBinary=1\nFollowGitignore=1\n"
                                          "SearchHidden=1\n"));
}

// What the command line refuses the dialog refuses in the same words, and stays on the field.
void SearchOptionsTest::okRefusesWhatTheCommandLineRefuses_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    // An empty refusal marks a row that must be accepted and written exactly as typed.
    QTest::addColumn<QString>("refusal");
    const QString size = QStringLiteral("invalid size '%1' (expected digits, optionally followed by K, M or G)");
    QTest::newRow("bytes") << QByteArray("edtLargestFile") << "1500" << QString();
    QTest::newRow("unit") << QByteArray("edtLargestFile") << "64k" << QString();
    QTest::newRow("fraction") << QByteArray("edtLargestFile") << "1.5M" << size.arg("1.5M");
    QTest::newRow("unknown unit") << QByteArray("edtLargestFile") << "12X" << size.arg("12X");
    QTest::newRow("two units") << QByteArray("edtLargestFile") << "1KM" << size.arg("1KM");
    QTest::newRow("blank and sign") << QByteArray("edtLargestFile") << " -5" << size.arg(" -5");
    // Digits alone, yet refused: the number is about 1e20, beyond the 64-bit limit of about
    // 1.8e19, and gets the same message as a malformed size.
    QTest::newRow("too big") << QByteArray("edtLargestFile") << "99999999999999999999" << size.arg("99999999999999999999");
    QTest::newRow("folder with slash") << QByteArray("edtExcludeFolders") << "skip/" << QString();
    // Unlike the trailing slash above, a slash inside a mask makes it a path. The message names
    // only the second mask, without the blank after the semicolon.
    QTest::newRow("folder path") << QByteArray("edtExcludeFolders") << "a; t/skip"
                                 << QStringLiteral("invalid folder mask 't/skip' (expected a folder's name, not a path)");
}

void SearchOptionsTest::okRefusesWhatTheCommandLineRefuses()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Session session;
    session.open();
    QLineEdit* edit = session.edit(field.constData());
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    // Shows that the field took each key as typed; otherwise the refusal below would be about some
    // other text.
    QCOMPARE(edit->text(), typed);
    QTest::mouseClick(session.control<QPushButton>("btnOK"), Qt::LeftButton);
    if (refusal.isEmpty()) {
        QVERIFY(session.dialog->OKPressed());
        QVERIFY(session.boxes.shown.empty());
        // The '=' and the line end enclose the whole value, so "64k" must be stored as "64k" and
        // not converted.
        QVERIFY(session.stored().contains('=' + typed.toUtf8() + '\n'));
        return;
    }
    QVERIFY(session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QCOMPARE(session.boxes.shown.front().text, refusal);
    QCOMPARE(QApplication::focusWidget(), edit);
    // This test stored no file, so one that exists now could only come from the refused OK.
    QVERIFY(!QFile::exists(session.iniPath()));
}

void SearchOptionsTest::defaultsResetTheControlsAndCancelWritesNothing()
{
    Session session;
    session.store(Stored);
    session.open();
    QTest::mouseClick(session.control<QPushButton>("btnDefaults"), Qt::LeftButton);
    QCOMPARE(session.shown(), QStringLiteral("|||-|-|-|-"));
    // Compared before Escape as well, to tell a write by the Defaults button from one made on
    // cancelling.
    QCOMPARE(session.stored(), Stored);
    QTest::keyClick(session.dialog.get(), Qt::Key_Escape);
    QVERIFY(!session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    QCOMPARE(session.stored(), Stored);
}

void SearchOptionsTest::unwritableSettingsFileKeepsTheDialogOpen()
{
    Session session;
    // Built by hand instead of through open(), because the path must lie in a directory that the
    // test never creates, so that writing fails.
    session.dialog = std::make_unique<TfrmSearchOptions>(
        session.directory.filePath(QStringLiteral("missing/rummagew.INI")).toStdString(), true, session.boxes);
    session.dialog->show();
    QTest::mouseClick(session.control<QPushButton>("btnOK"), Qt::LeftButton);
    QVERIFY(session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(SearchOptionsTest)
#include "tst_searchoptions.moc"
