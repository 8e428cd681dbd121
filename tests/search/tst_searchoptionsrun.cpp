/*
 * Runs the whole window over a small tree and checks that the search options in the ini file
 * decide which files are searched, and that a tool tip counts what they left out. The data
 * function pairs sets of options with the expected hits, tip and file total, and the test function
 * searches twice in one window for each row, first with the options and then without. A further
 * case opens the options dialog from the menu and checks that OK saves what was typed.
 */
#include "dialogs/TfrmSearchOptions.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString DesignedTip = QStringLiteral("Number of files searched");

// A window whose search starts in a tree with a folder and files the options can leave out.
struct Session : WindowSession {
    QTemporaryDir tree;

    Session()
    {
        // Each file with the text is 7 bytes long, one more than the LargestFile=6 used below
        // allows.
        writeTestFile(tree.path(), "a.c", "needle\n");
        writeTestFile(tree.path(), "b.txt", "needle\n");
        writeTestFile(tree.path(), "node_modules/m.js", "needle\n");
        writeTestFile(tree.path(), "src/c.c", "needle\n");
        writeTestFile(tree.path(), "src/d.o", "needle\n");
        writeTestFile(tree.path(), ".gitignore", "*.o\n");
        writeTestFile(tree.path(), ".config/h.txt", "needle\n");
        QDir(tree.path()).mkdir(".git"); // git reads a .gitignore in a repository only
    }
    // Hides the base's start(), so that the directory and the thread count are in the ini file
    // before the window starts.
    void start(int threads)
    {
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        ini().writeInteger("Options", "SearchThreads", threads);
        WindowSession::start();
    }
    // The listed paths below the tree.
    QStringList listedBelowTree() const
    {
        // Each path loses the tree's path and the slash after it. The placeholder row of an empty
        // result is shorter than that, so mid() turns it into an empty string.
        QStringList entries = listed();
        for (QString& entry : entries)
            entry = entry.mid(tree.path().size() + 1);
        return entries;
    }
    QString tip() const
    {
        // Both labels must carry the same tip. If they differ, the marker returned equals no
        // expected tip and the comparison fails.
        const QString heading = control<QLabel>("lblTotFilesHdg")->toolTip();
        return heading == control<QLabel>("lblTotFiles")->toolTip() ? heading : QStringLiteral("<tips differ>");
    }
};

} // namespace

class SearchOptionsRunTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemFollowsUserAndOpensTheDialog();
    void searchReadsTheOptionsAndTheToolTipTellsWhatWasLeftOut_data();
    void searchReadsTheOptionsAndTheToolTipTellsWhatWasLeftOut();
};

void SearchOptionsRunTest::menuItemFollowsUserAndOpensTheDialog()
{
    Session session;
    session.start(1);
    const QList<QAction*> items = session.control<QMenu>("Options1")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("&User..."));
    QCOMPARE(items.at(1)->text(), QStringLiteral("&Search..."));
    QString title;
    // The modal dialog keeps trigger() from returning, so a timer started beforehand has to fill
    // in the dialog and close it from inside the dialog's event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TfrmSearchOptions*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit*>("edtExcludeFolders")->setText(QStringLiteral("SRC"));
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    poll.start();
    items.at(1)->trigger();
    QCOMPARE(title, QStringLiteral("Search Options"));
    QCOMPARE(session.ini().read().readString("SearchOptions", "ExcludeFolders", ""), "SRC");
}

void SearchOptionsRunTest::searchReadsTheOptionsAndTheToolTipTellsWhatWasLeftOut_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("totalFiles"); // only the files searched, whatever left out the others
    // Each set of options runs on one thread and on sixteen with the same expectations, so the
    // number of threads must not change hits or counts.
    for (const int threads : {1, 16}) {
        const QByteArray row = QByteArray::number(threads) + " threads, ";
        // With no options set the hidden entries are still passed over, but the tip does not
        // mention them.
        QTest::newRow(row + "no options") << threads << QByteArray()
                                          << QStringList{"a.c", "b.txt", "node_modules/m.js", "src/c.c", "src/d.o"}
                                          << DesignedTip << "5";
        // Each entry counts under one reason: node_modules as a folder, b.txt by its mask, src/d.o
        // by .gitignore, a.c and src/c.c for their size. The three hidden entries are .gitignore,
        // .config and .git.
        QTest::newRow(row + "every reason")
            << threads
            << QByteArray("ExcludeFolders=node_modules\nExcludeFiles=*.txt\nLargestFile=6\nFollowGitignore=1\n")
            << QStringList{}
            << DesignedTip + "\nLeft out by the search options: 1 excluded folders, 1 excluded files, 2 too big, "
                             "0 binary, 1 by .gitignore, 3 hidden"
            << "0";
        // Folder names match in any case, so Node_Modules leaves out node_modules.
        QTest::newRow(row + "folder and .gitignore")
            << threads << QByteArray("ExcludeFolders=Node_Modules\nFollowGitignore=1\n")
            << QStringList{"a.c", "b.txt", "src/c.c"}
            << DesignedTip + "\nLeft out by the search options: 1 excluded folders, 0 excluded files, 0 too big, "
                             "0 binary, 1 by .gitignore, 3 hidden"
            << "3";
        QTest::newRow(row + "hidden") << threads << QByteArray("SearchHidden=1\n")
                                      << QStringList{".config/h.txt", "a.c", "b.txt", "node_modules/m.js", "src/c.c",
                                             "src/d.o"}
                                      << DesignedTip + "\nLeft out by the search options: 0 excluded folders, "
                                                       "0 excluded files, 0 too big, 0 binary, 0 by .gitignore"
                                      << "7"; // the six found and .gitignore
    }
}

// The options are read when the search starts: one run with them, the next without.
void SearchOptionsRunTest::searchReadsTheOptionsAndTheToolTipTellsWhatWasLeftOut()
{
    QFETCH(int, threads);
    QFETCH(QByteArray, options);
    QFETCH(QStringList, found);
    QFETCH(QString, tip);
    QFETCH(QString, totalFiles);
    Session session;
    session.start(threads);
    QFile file(QString::fromStdString(session.iniPath()));
    QVERIFY(file.open(QIODevice::Append));
    // Appended after the window has started, so options remembered from start-up would miss these
    // lines.
    file.write("[SearchOptions]\n" + options);
    file.close();
    session.find();
    QCOMPARE(session.listedBelowTree(), found.isEmpty() ? QStringList{QString()} : found);
    QCOMPARE(session.tip(), tip);
    QCOMPARE(session.control<QLabel>("lblTotFiles")->text(), totalFiles);
    // The file list beside the tree lists what is there.
    QCOMPARE(session.control<QListWidget>("FileListBox1")->findItems("b.txt", Qt::MatchExactly).size(), 1);

    session.ini().writeString("SearchOptions", "ExcludeFolders", "");
    session.ini().writeString("SearchOptions", "ExcludeFiles", "");
    session.ini().writeString("SearchOptions", "LargestFile", "");
    session.ini().writeBool("SearchOptions", "FollowGitignore", false);
    session.ini().writeBool("SearchOptions", "SearchHidden", false);
    session.find();
    // The five files that are not hidden are found again and the tip is back to its first line, so
    // no option or count of the first run lingers.
    QCOMPARE(session.listedBelowTree().size(), 5);
    QCOMPARE(session.tip(), DesignedTip);
}

QTEST_MAIN(SearchOptionsRunTest)
#include "tst_searchoptionsrun.moc"
