/*
 * Runs searches through the window's own controls and checks the list, the counters, the history
 * and the state the window is left in. The session's find() clicks the start button and comes back
 * when the run is over, but timers still fire meanwhile, which lets tests cancel, close or sample
 * from inside a running search. The ini settings, such as the thread count, must be written before
 * start(). Two helper classes make files that an ordinary open by path cannot reach, one through
 * the length of its path and one through a lease.
 */
#include "base/ResultOrder.h"
#include "search/ViewerWindow.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A window whose search starts in a small tree of four directories.
struct Session : WindowSession {
    QTemporaryDir tree;

    // Four of the five files hold the text, in some case or as part of a longer word; d2/z.h does
    // not. The counts expected in the tests rest on this tree, so another file here would change
    // them.
    Session()
    {
        writeTestFile(tree.path(), "a.c", "int needle;\n");
        writeTestFile(tree.path(), "b.txt", "needle in a text file\n");
        writeTestFile(tree.path(), "d1/x.cpp", "// needles here\n");
        writeTestFile(tree.path(), "d1/sub/y.h", "#define NEEDLE 1\n");
        writeTestFile(tree.path(), "d2/z.h", "nothing\n");
    }
    void start()
    {
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        WindowSession::start();
    }
    // Options/SearchThreads, read when the window starts.
    void useThreads(int threads) const { ini().writeInteger("Options", "SearchThreads", threads); }
    void find(const QString& text, int fileType = 0)
    {
        control<QComboBox>("FileMask1")->setCurrentIndex(fileType);
        control<QComboBox>("cmbText")->setEditText(text);
        control<QPushButton>("btnStartSearch")->click();
    }
    QString path(const char* relative) const { return tree.filePath(QString::fromLatin1(relative)); }
    // Directories, files and hits in one string, such as 4/5/0, so that one comparison checks all
    // three.
    QString counters() const
    {
        return window->GetTotalDirs() + QLatin1Char('/') + window->GetTotalFiles() + QLatin1Char('/')
            + window->GetTotalFound();
    }
    // Runs `act` once, at the first moment the search is under way.
    void duringTheSearch(std::function<void()> act)
    {
        auto* timer = new QTimer(window.get());
        timer->setInterval(0);
        // The action is captured by value, because this function has returned long before find()
        // starts the run that triggers it.
        QObject::connect(timer, &QTimer::timeout, window.get(), [this, timer, act] {
            if (!window->isSearching())
                return;
            // Stopped before the action runs: the action may let further events through, and the
            // timer would then start it again.
            timer->stop();
            act();
        });
        timer->start();
    }
    // Sparse: no disk space, but gigabytes to read. A test that acts on the running search takes
    // 16, which keeps many threads busy for a second or more even on a fast, loaded machine.
    void addBigFile(int gigabytes = 1) const
    {
        QFile big(tree.filePath("big.bin"));
        big.open(QIODevice::WriteOnly);
        // The cast comes before the shift, because 16 << 30 is 17179869184 and does not fit a
        // 32-bit int.
        big.resize(qint64(gigabytes) << 30);
    }
    // Idle means more than that no search is running: the button must read &Find again and the
    // controls must be usable.
    bool isIdle() const
    {
        return !window->isSearching() && control<QPushButton>("btnStartSearch")->text() == "&Find"
            && control<QPushButton>("btnStartSearch")->isEnabled()
            && control<QComboBox>("cmbText")->isEnabled() && control<QComboBox>("FileMask1")->isEnabled()
            && window->findChild<QMenu*>("H1")->menuAction()->isEnabled();
    }
};

// A visible viewer that answers no to QuerySaveChanges(), which must stop a new search as well as
// the closing of the window.
class RefusingViewer final : public ViewerWindow {
public:
    bool QuerySaveChanges() override { return false; }
    void closeViewer() override {}
    bool isViewerVisible() const override { return true; }
    void openListedFile(const std::string&, const QString&, bool, SearchType) override {}
};

} // namespace

class SearchRunTest : public QObject {
    Q_OBJECT

private slots:
    void runWithHitsListsSortedPathsAndSelectsTheFirst();
    void runWithoutHitsShowsPlaceholder();
    void controlsReachTheNextRun();
    void historyKeepsOrderAndDropsTheOldest();
    void emptyTextListsEveryFileAndStaysOutOfTheHistory();
    void cancelStopsAfterTheCurrentFile();
    void threadedRunShowsTheCountersRisingAndEndsIdle();
    void threadedCancelKeepsWhatWasExamined();
    void closingDuringTheRunCancelsIt();
    void fileThatCannotBeOpenedIsShownAndTheRunGoesOn();
    void fileWithAPathLongerThanOpenTakesIsSearched();
    void viewerRefusingPreventsTheRun();
    void missingStartDirectoryIsReportedAndTheWindowReturnsToIdle();
    void enterInTheTextStartsTheSearch();
};

void SearchRunTest::runWithHitsListsSortedPathsAndSelectsTheFirst()
{
    Session session;
    session.start();
    session.find("needle", 4);
    QCOMPARE(session.listed(), (QStringList{session.path("a.c"), session.path("d1/sub/y.h"), session.path("d1/x.cpp")}));
    // The file type has three masks and the tree four directories, and each directory counts once
    // for each mask, which makes 12. Four files fit the masks, and d2/z.h is the one without the
    // text.
    QCOMPARE(session.counters(), QStringLiteral("12/4/3"));
    auto* list = session.control<QListView>("ListBox1");
    QVERIFY(list->isEnabled());
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(session.window->focusWidget(), list);
    QVERIFY(session.control<QPushButton>("btnEdit")->isVisibleTo(session.window.get()));
    QVERIFY(session.control<QPushButton>("btnEdit")->isEnabled());
    QVERIFY(session.isIdle());
    QCOMPARE(session.window->GetStartDirectory(), session.tree.path());
    QCOMPARE(session.window->GetSearchTypeName(), QStringLiteral("Any occurrence"));
    QVERIFY(session.window->GetIgnoreCase());
    QVERIFY(session.window->GetSearchSubdirs());
    QCOMPARE(session.history(), QStringList{"needle"});
    session.window->show();
    // The scroll range checked next depends on the layout, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    QVERIFY2(list->horizontalScrollBar()->maximum() >= list->viewport()->width(), "the list scrolls sideways");
}

void SearchRunTest::runWithoutHitsShowsPlaceholder()
{
    Session session;
    session.start();
    session.find("absent");
    QCOMPARE(session.listed(), QStringList{"<none>"});
    QVERIFY(!session.control<QListView>("ListBox1")->isEnabled());
    QVERIFY(!session.control<QPushButton>("btnPrint")->isVisibleTo(session.window.get()));
    // Without hits the focus goes to the text, whereas a run with hits puts it in the list.
    QCOMPARE(session.window->focusWidget(), session.control<QComboBox>("cmbText"));
    // All files is a single mask, so the four directories count once each, and the five files are
    // searched in vain.
    QCOMPARE(session.counters(), QStringLiteral("4/5/0"));
    QVERIFY(session.isIdle());
}

// What the counters, masks, case and search type do to the run is the engine's; here the
// window's part: each control reaches the next run, and the getters tell what it was.
void SearchRunTest::controlsReachTheNextRun()
{
    Session session;
    // The word needles contains needle but not as a whole word, so the second run below must count
    // this file as searched and not as a hit.
    writeTestFile(session.tree.path(), "c.txt", "needles\n");
    session.start();
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(false);
    session.find("NEEDLE", 4);
    // With case respected only the #define fits, though a.c and d1/x.cpp pass the mask and hold
    // the word in small letters.
    QCOMPARE(session.listed(), QStringList{session.path("d1/sub/y.h")});
    QVERIFY(!session.window->GetIgnoreCase());
    QVERIFY(session.window->GetSearchSubdirs());

    session.control<QCheckBox>("chkIgnoreCase")->setChecked(true);
    session.control<QCheckBox>("chkIncludeSubdirs")->setChecked(false);
    session.control<QComboBox>("cmbSearchType")->setCurrentIndex(1);
    session.find("needle");
    QCOMPARE(session.listed(), (QStringList{session.path("a.c"), session.path("b.txt")}));
    // Without subdirectories only the top one is searched, with a.c, b.txt and c.txt in it.
    QCOMPARE(session.counters(), QStringLiteral("1/3/2"));
    QVERIFY(session.window->GetIgnoreCase());
    QVERIFY(!session.window->GetSearchSubdirs());
    QCOMPARE(session.window->GetSearchTypeName(), QStringLiteral("Whole word"));
}

void SearchRunTest::historyKeepsOrderAndDropsTheOldest()
{
    Session session;
    // Fills the keys Text00 to Text09, which makes a full history.
    for (int i = 0; i < 10; ++i)
        session.ini().writeString("History", QStringLiteral("Text%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
            QStringLiteral("old %1").arg(i).toStdString());
    session.start();
    QCOMPARE(session.history().size(), 10);
    // A text that is already in the history keeps its place and is not moved to the top.
    session.find("old 3");
    QCOMPARE(session.history().at(3), QStringLiteral("old 3"));
    QCOMPARE(session.history().at(0), QStringLiteral("old 0"));
    // Entries that differ in case are different entries, so this one is new: it goes on top, old 0
    // to old 8 move down by one, and old 9 falls off the end.
    session.find("OLD 3");
    QCOMPARE(session.history().size(), 10);
    QCOMPARE(session.history().at(0), QStringLiteral("OLD 3"));
    QCOMPARE(session.history().at(9), QStringLiteral("old 8"));
    QVERIFY(!session.history().contains("old 9"));
    QCOMPARE(session.control<QComboBox>("cmbText")->currentText(), QStringLiteral("OLD 3"));
}

void SearchRunTest::emptyTextListsEveryFileAndStaysOutOfTheHistory()
{
    Session session;
    session.start();
    QVERIFY(session.control<QPushButton>("btnStartSearch")->isEnabled());
    session.find("");
    QCOMPARE(session.listed().size(), 5);
    // An empty text matches any file, so there are as many hits as files searched.
    QCOMPARE(session.window->GetTotalFound(), session.window->GetTotalFiles());
    QVERIFY(session.history().isEmpty());
    session.stop();
    // The result is an empty string and not the fallback, so the entry was written with nothing in
    // it.
    QCOMPARE(session.ini().read().readString("History", "Text00", "absent"), std::string());
}

// On one thread the run is the walk's sequence: the big file is the current file, and the one
// after it is never reached.
void SearchRunTest::cancelStopsAfterTheCurrentFile()
{
    Session session;
    // Clears out the files the constructor wrote, so that the big file is the only one in the top
    // directory.
    QDir(session.tree.path()).removeRecursively();
    QDir().mkpath(session.tree.path());
    session.addBigFile();
    writeTestFile(session.tree.path(), "later/needle.txt", "needle");
    session.useThreads(1);
    session.start();
    // Set inside the run and checked after it. If the search never got under way, or a failed
    // check left the lambda early, the flag stays false and the test fails.
    bool greyedAfterCancel = false;
    session.duringTheSearch([&] {
        auto* button = session.control<QPushButton>("btnStartSearch");
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
        QVERIFY(!session.control<QListView>("ListBox1")->isEnabled());
        QVERIFY(!session.window->findChild<QAction*>("FileFind")->isEnabled());
        button->click();
        greyedAfterCancel = !button->isEnabled();
    });
    session.find("needle");
    QVERIFY(greyedAfterCancel);
    QVERIFY(session.isIdle());
    // The big file counts as searched although the cancel came during it, while the directory
    // after it is not counted at all.
    QCOMPARE(session.counters(), QStringLiteral("1/1/0"));
    QCOMPARE(session.listed(), QStringList{"<none>"});
}

// While one thread reads the big file the others go through the small ones: the counters are
// seen rising while the search runs, and the window ends idle with every file counted.
void SearchRunTest::threadedRunShowsTheCountersRisingAndEndsIdle()
{
    Session session;
    // Spreads f0 to f199 over ten directories by i % 10, twenty files in each.
    for (int i = 0; i < 200; ++i)
        writeTestFile(session.tree.path(), QStringLiteral("many/%1/f%2.txt").arg(i % 10).arg(i).toLatin1(), "a needle");
    session.addBigFile();
    session.useThreads(4);
    session.start();
    QList<int> seen;
    auto* sampler = new QTimer(session.window.get());
    sampler->setInterval(1);
    QObject::connect(sampler, &QTimer::timeout, session.window.get(), [&] {
        if (session.window->isSearching())
            seen.append(session.window->GetTotalFiles().toInt());
    });
    sampler->start();
    session.find("needle");
    sampler->stop();
    // Directories are the first four, many and its ten, so 15. Files are five, 200 and the big
    // one, so 206. Hits are the four of the small tree and the 200, so 204.
    QCOMPARE(session.counters(), QStringLiteral("15/206/204"));
    QVERIFY(!seen.isEmpty());
    QVERIFY2(std::is_sorted(seen.begin(), seen.end()), "the counter never goes back");
    // A counter that jumped from 0 straight to the total would pass the check above but not this
    // one.
    QVERIFY2(std::any_of(seen.begin(), seen.end(), [](int files) { return files > 0 && files < 206; }),
        "the counter moved during the run");
    const QStringList listed = session.listed();
    QCOMPARE(listed.size(), 204);
    // The names came in over several reports, each sorted in among those still to merge.
    QVERIFY2(std::is_sorted(listed.begin(), listed.end(),
                 [](const QString& a, const QString& b) { return resultPrecedes(a.toStdString(), b.toStdString()); }),
        "the list is in result order");
    QVERIFY(session.isIdle());
}

// A cancelled file counts nowhere: what the counters hold is exactly what the list shows.
void SearchRunTest::threadedCancelKeepsWhatWasExamined()
{
    Session session;
    session.addBigFile(16);
    session.useThreads(4);
    session.start();
    // While a search runs, the start button is the cancel button.
    session.duringTheSearch([&] { session.control<QPushButton>("btnStartSearch")->click(); });
    session.find("needle");
    QVERIFY(session.isIdle());
    const int found = session.window->GetTotalFound().toInt();
    // The tree holds six files with the big one, and a cancelled run must not have finished them
    // all.
    QVERIFY(session.window->GetTotalFiles().toInt() < 6);
    // With no hits the list still has one row, the placeholder.
    QCOMPARE(session.listed().size(), std::max(found, 1));
    if (found == 0)
        QCOMPARE(session.listed(), QStringList{"<none>"});
}

void SearchRunTest::closingDuringTheRunCancelsIt()
{
    Session session;
    session.addBigFile(16);
    session.start();
    session.window->show();
    // The window closes while find() is still at work in it. The checks afterwards need the window
    // object to live on, hidden and no longer searching.
    session.duringTheSearch([&] { session.window->close(); });
    session.find("needle");
    QVERIFY(!session.window->isVisible());
    QVERIFY(!session.window->isSearching());
    QVERIFY2(session.window->GetTotalFiles().toInt() < 6, "the big file was never finished");
}

// A file under a chain of directories whose path is longer than open() takes, holding the
// text; removed again through the directories' descriptors, since its path is too long for a
// removal by name.
class LongPathFile {
public:
    LongPathFile(const QString& under, std::size_t minimumLength)
        : path(QFile::encodeName(under))
    {
        // The first descriptor is the directory passed in, which this class did not create and
        // therefore does not remove.
        descriptors.push_back(::open(path.constData(), O_RDONLY | O_DIRECTORY));
        // Each round adds 251 characters, a slash and a segment. With 30 characters to start from
        // and a minimum of 4100, 16 rounds reach 4046, and the slash and file name bring the path
        // to 4251.
        while (path.size() + 1 + FileName.size() < qsizetype(minimumLength)) {
            ::mkdirat(descriptors.back(), Segment.constData(), 0700);
            // Opened relative to the directory above, so the call gets a name of 250 characters
            // however deep the chain is.
            descriptors.push_back(::openat(descriptors.back(), Segment.constData(), O_RDONLY | O_DIRECTORY));
            path += '/' + Segment;
        }
        const int file = ::openat(descriptors.back(), FileName.constData(), O_WRONLY | O_CREAT, 0600);
        constexpr char Content[] = "a needle deep down\n";
        // One byte less than sizeof, which keeps the closing null of the literal out of the file.
        [[maybe_unused]] const auto written = ::write(file, Content, sizeof Content - 1);
        ::close(file);
        path += '/' + FileName;
    }
    ~LongPathFile()
    {
        ::unlinkat(descriptors.back(), FileName.constData(), 0);
        // Only an empty directory can be removed, so this goes from the innermost outwards and
        // removes each one through its parent's descriptor.
        for (std::size_t level = descriptors.size() - 1; level > 0; --level) {
            ::close(descriptors[level]);
            ::unlinkat(descriptors[level - 1], Segment.constData(), AT_REMOVEDIR);
        }
        ::close(descriptors.front());
    }

    QByteArray path;

private:
    // Each name stays below the usual limit of 255 bytes for one path component; only the path as
    // a whole is too long.
    inline static const QByteArray Segment = QByteArray(250, 'd');
    inline static const QByteArray FileName = QByteArray(200, 'f') + ".txt";
    std::vector<int> descriptors;
};

// A file that holds the text but cannot be opened, also by root: while this process holds a
// write lease on it, a non-blocking open fails (and asks for the lease back with SIGIO, ignored
// meanwhile).
class LeasedFile {
public:
    // The signal is ignored before the lease is taken, since the default action of SIGIO would end
    // the process.
    explicit LeasedFile(const QString& path)
        : oldHandler(std::signal(SIGIO, SIG_IGN))
    {
        writeTestFile(QFileInfo(path).path(), QFileInfo(path).fileName(), "needle\n");
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        leased = ::fcntl(descriptor, F_SETLEASE, F_WRLCK) == 0;
    }
    ~LeasedFile()
    {
        ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
        ::close(descriptor);
        // The handler comes back last, when the lease has been given up and can cause no more
        // signals.
        std::signal(SIGIO, oldHandler);
    }

    // False if the lease was refused. A test must look at this first, since the file then opens
    // like any other.
    bool leased = false;

private:
    void (*oldHandler)(int);
    int descriptor = -1;
};

void SearchRunTest::fileThatCannotBeOpenedIsShownAndTheRunGoesOn()
{
    Session session;
    const LeasedFile locked(session.path("d2/locked.txt"));
    if (!locked.leased)
        QSKIP("no leases on this file system");
    session.start();
    session.find("needle");
    QCOMPARE(session.boxes.texts(), QStringList{"Unable to open file : " + session.path("d2/locked.txt")});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Plain);
    // These are the four hits of the small tree; the locked file holds the text too but could not
    // be read.
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("4"));
}

void SearchRunTest::fileWithAPathLongerThanOpenTakesIsSearched()
{
    Session session;
    // A path of 4100 characters is beyond the 4096 of PATH_MAX on Linux. Declared after the
    // session, the chain is taken down before the session's tree is.
    const LongPathFile deep(session.path("d2"), 4100);
    session.start();
    session.find("needle");
    QVERIFY(session.boxes.texts().isEmpty());
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("5"));
    QVERIFY(session.listed().contains(QFile::decodeName(deep.path)));
}

void SearchRunTest::viewerRefusingPreventsTheRun()
{
    Session session;
    session.start();
    RefusingViewer viewer;
    session.window->setViewer(&viewer);
    session.find("needle");
    // The refusal must come before any part of the run: no history entry, no counts and no start
    // directory.
    QVERIFY(session.history().isEmpty());
    QCOMPARE(session.counters(), QStringLiteral("0/0/0"));
    QCOMPARE(session.listed(), QStringList{"<none>"});
    QVERIFY(session.window->GetStartDirectory().isEmpty());
    QVERIFY(session.isIdle());
    QVERIFY(!session.window->close());
}

void SearchRunTest::missingStartDirectoryIsReportedAndTheWindowReturnsToIdle()
{
    Session session;
    session.start();
    // Removed only after start(), so the loss shows up in the search and not as a message at
    // start-up.
    QDir(session.tree.path()).removeRecursively();
    session.find("needle");
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY(session.boxes.shown.front().text.contains(session.tree.path()));
    QVERIFY(session.isIdle());
    QCOMPARE(session.listed(), QStringList{"<none>"});
}

void SearchRunTest::enterInTheTextStartsTheSearch()
{
    Session session;
    session.start();
    session.window->show();
    QVERIFY(QTest::qWaitForWindowActive(session.window.get()));
    auto* text = session.control<QComboBox>("cmbText");
    text->setEditText("needle");
    // The key goes to the line edit inside the combo box, which is the widget that gets the keys
    // when a user types there.
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("4"));
}

QTEST_MAIN(SearchRunTest)
#include "tst_searchrun.moc"
