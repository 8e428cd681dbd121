#include "search/ViewerWindow.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A window whose search starts in a tree of its own.
struct Session : WindowSession {
    QTemporaryDir tree;

    void start()
    {
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        WindowSession::start();
    }
    void find(const QString& text)
    {
        control<QComboBox>("cmbText")->setEditText(text);
        control<QPushButton>("btnStartSearch")->click();
    }
    void addBigFile() const
    {
        QFile big(tree.filePath("big.bin"));
        big.open(QIODevice::WriteOnly);
        big.resize(qint64(1) << 30); // sparse: no disk space, a gigabyte to read
    }
    // Runs `act` at every turn of the event loop until the window's current Find click returns.
    void atEveryPump(std::function<void()> act)
    {
        auto* timer = new QTimer(window.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, window.get(), act);
        timer->start();
        pumpTimer = timer;
    }
    void stopPumping() { delete pumpTimer; }
    bool isIdle() const
    {
        return !window->isSearching() && control<QPushButton>("btnStartSearch")->text() == "&Find"
            && control<QPushButton>("btnStartSearch")->isEnabled()
            && control<QComboBox>("cmbText")->isEnabled();
    }

    QTimer* pumpTimer = nullptr;
};

// Hidden, with nothing unsaved; keeps the files Edit opened in it.
class RecordingViewer final : public ViewerWindow {
public:
    bool QuerySaveChanges() override { return true; }
    void closeViewer() override {}
    bool isViewerVisible() const override { return false; }
    void openListedFile(const std::string& path, const QString&, bool, SearchType) override { opened.push_back(path); }

    std::vector<std::string> opened;
};

// Files that cannot be opened: mode 0, read by an ordinary user (root reads any mode, so a test
// run as root searches as "nobody" while it lasts).
class UnreadableFiles {
public:
    UnreadableFiles(const QString& root, const QStringList& names)
    {
        ::chmod(QFile::encodeName(root).constData(), 0755);
        for (const QString& name : names) {
            writeTestFile(root, name, "needle");
            ::chmod(QFile::encodeName(root + QLatin1Char('/') + name).constData(), 0);
        }
        if (::geteuid() == 0)
            dropped = ::seteuid(65534) == 0;
    }
    ~UnreadableFiles()
    {
        if (dropped && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    }

private:
    bool dropped = false;
};

} // namespace

class SearchGuardTest : public QObject {
    Q_OBJECT

private slots:
    void findStaysOffWhateverTheHistoryDoes();
    void closeBeforeTheRunIsUnderWayCancelsIt();
    void listCommandsWaitWhileTheRunStarts_data();
    void listCommandsWaitWhileTheRunStarts();
    void unreadableFilesCanBeSilencedForTheRun_data();
    void unreadableFilesCanBeSilencedForTheRun();
    void anyErrorDuringTheRunIsShownAndTheWindowReturnsToIdle();
};

void SearchGuardTest::findStaysOffWhateverTheHistoryDoes()
{
    Session session;
    session.addBigFile();
    for (int i = 0; i < 10; ++i)
        session.ini().writeString("History", QStringLiteral("Text%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
            QStringLiteral("old %1").arg(i).toStdString());
    session.start();
    auto* text = session.control<QComboBox>("cmbText");
    auto* find = session.control<QPushButton>("btnStartSearch");
    QAction* fileFind = session.window->findChild<QAction*>("FileFind");
    text->setCurrentIndex(9);
    text->setEditText(QStringLiteral("old 9, edited"));

    int findOffered = 0;
    int runs = 0;
    QObject::connect(find, &QPushButton::clicked, [&] { ++runs; });
    session.atEveryPump([&] {
        // Before the run is under way Find must be off; during it only Cancel is on offer.
        if (fileFind->isEnabled() || (find->isEnabled() && !session.window->isSearching())) {
            ++findOffered;
            fileFind->trigger();
            find->click();
        }
    });
    find->click();
    session.stopPumping();
    QCOMPARE(findOffered, 0);
    QCOMPARE(runs, 1);
    QVERIFY(session.isIdle());
    QCOMPARE(text->itemText(0), QStringLiteral("old 9, edited"));
}

void SearchGuardTest::closeBeforeTheRunIsUnderWayCancelsIt()
{
    Session session;
    session.addBigFile();
    session.start();
    session.window->show();
    bool closedBeforeTheRun = false;
    session.atEveryPump([&] {
        if (closedBeforeTheRun)
            return;
        closedBeforeTheRun = !session.window->isSearching();
        session.window->close();
    });
    session.find("needle");
    session.stopPumping();
    QVERIFY(closedBeforeTheRun);
    QVERIFY(!session.window->isVisible());
    QVERIFY(!session.window->isSearching());
    QCOMPARE(session.window->GetTotalFiles(), QStringLiteral("0"));
}

void SearchGuardTest::listCommandsWaitWhileTheRunStarts_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("Edit") << QByteArray("btnEdit");
    QTest::newRow("Remove from list") << QByteArray("btnRemove");
    QTest::newRow("Delete") << QByteArray("btnDeleteFile");
}

// While Find sets the run up, the list still holds the last run's files and its commands are
// on: a click that arrives then must not act on what the run is about to replace.
void SearchGuardTest::listCommandsWaitWhileTheRunStarts()
{
    RecordingViewer viewer;
    Session session;
    writeTestFile(session.tree.path(), "found.txt", "needle");
    session.start();
    session.window->setViewer(&viewer);
    session.find("needle");
    QFETCH(QByteArray, button);
    auto* command = session.control<QPushButton>(button.constData());
    QVERIFY(command->isEnabled());
    bool clicked = false;
    session.atEveryPump([&] {
        if (!clicked && !session.window->isSearching()) {
            clicked = true;
            command->click();
        }
    });
    session.find("needle");
    session.stopPumping();
    QVERIFY(clicked);
    QCOMPARE(session.boxes.texts(), QStringList());
    QVERIFY(viewer.opened.empty());
    QVERIFY(QFile::exists(session.tree.filePath("found.txt")));
    QVERIFY(session.isIdle());
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("1"));
}

void SearchGuardTest::unreadableFilesCanBeSilencedForTheRun_data()
{
    QTest::addColumn<bool>("tick");
    QTest::newRow("each file its box") << false;
    QTest::newRow("silenced at the first box") << true;
}

void SearchGuardTest::unreadableFilesCanBeSilencedForTheRun()
{
    QFETCH(bool, tick);
    Session session;
    // On one thread each box comes before the next file is scanned; on several the three
    // files may all be counted before the first box.
    session.ini().writeInteger("Options", "SearchThreads", 1);
    session.start();
    QStringList countsAtBoxes;
    session.boxes.tickCheckBoxes = tick;
    session.boxes.whileShown = [&] { countsAtBoxes.append(session.window->GetTotalFiles()); };
    {
        const UnreadableFiles unreadable(session.tree.path(), {"a.txt", "b.txt", "c.txt"});
        session.find("needle");
    }
    QVERIFY(session.isIdle());
    const QString checkText = QStringLiteral("Do not show this again during this search");
    if (!tick) {
        QCOMPARE(session.boxes.shown.size(), std::size_t(3));
        for (const auto& box : session.boxes.shown) {
            QVERIFY2(box.text.startsWith(QStringLiteral("Unable to open file : ") + session.tree.path()), qPrintable(box.text));
            QCOMPARE(box.checkBox, checkText);
        }
        // Each box comes up with the counters as they stand, the file it names counted.
        QCOMPARE(countsAtBoxes, (QStringList{"1", "2", "3"}));
    } else {
        QCOMPARE(session.boxes.shown.size(), std::size_t(2));
        QCOMPARE(session.boxes.shown.front().checkBox, checkText);
        QCOMPARE(session.boxes.shown.back().text, QStringLiteral("2 more files could not be opened."));
        QCOMPARE(session.boxes.shown.back().checkBox, QString());
        QCOMPARE(countsAtBoxes.front(), QStringLiteral("1"));
    }
    QCOMPARE(session.window->GetTotalFiles(), QStringLiteral("3"));
}

void SearchGuardTest::anyErrorDuringTheRunIsShownAndTheWindowReturnsToIdle()
{
    Session session;
    writeTestFile(session.tree.path(), "readable.txt", "needle");
    session.start();
    bool thrown = false;
    session.boxes.whileShown = [&] {
        if (!thrown) {
            thrown = true;
            throw std::bad_alloc();
        }
    };
    {
        const UnreadableFiles unreadable(session.tree.path(), {"unreadable.txt"});
        session.find("needle");
    }
    QVERIFY(thrown);
    QCOMPARE(session.boxes.shown.size(), std::size_t(2));
    QCOMPARE(session.boxes.shown.back().kind, MessageKind::Error);
    QCOMPARE(session.boxes.shown.back().text, QStringLiteral("Out of memory"));
    QVERIFY(session.isIdle());

    // The walker and the scanner are fit for the next run.
    QFile::remove(session.tree.filePath("unreadable.txt"));
    session.find("needle");
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("1"));
}

QTEST_MAIN(SearchGuardTest)
#include "tst_searchguard.moc"
