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

#include <memory>

namespace {

// A window whose search starts in a small tree of four directories.
struct Session : WindowSession {
    QTemporaryDir tree;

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
    void find(const QString& text, int fileType = 0)
    {
        control<QComboBox>("FileMask1")->setCurrentIndex(fileType);
        control<QComboBox>("cmbText")->setEditText(text);
        control<QPushButton>("btnStartSearch")->click();
    }
    QStringList listed() const
    {
        QStringList entries;
        const QAbstractItemModel* model = control<QListView>("ListBox1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            entries.append(model->index(row, 0).data().toString());
        return entries;
    }
    QString path(const char* relative) const { return tree.filePath(QString::fromLatin1(relative)); }
    QStringList history() const
    {
        QStringList entries;
        auto* text = control<QComboBox>("cmbText");
        for (int i = 0; i < text->count(); ++i)
            entries.append(text->itemText(i));
        return entries;
    }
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
        QObject::connect(timer, &QTimer::timeout, window.get(), [this, timer, act] {
            if (!window->isSearching())
                return;
            timer->stop();
            act();
        });
        timer->start();
    }
    void addBigFile() const
    {
        QFile big(tree.filePath("big.bin"));
        big.open(QIODevice::WriteOnly);
        big.resize(qint64(1) << 30); // sparse: no disk space, a gigabyte to read
    }
    bool isIdle() const
    {
        return !window->isSearching() && control<QPushButton>("btnStartSearch")->text() == "&Find"
            && control<QPushButton>("btnStartSearch")->isEnabled()
            && control<QComboBox>("cmbText")->isEnabled() && control<QComboBox>("FileMask1")->isEnabled()
            && window->findChild<QMenu*>("H1")->menuAction()->isEnabled();
    }
};

class RefusingViewer final : public ViewerWindow {
public:
    bool QuerySaveChanges() override { return false; }
    void closeViewer() override {}
    bool isViewerVisible() const override { return true; }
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
    void closingDuringTheRunCancelsIt();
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
    QCOMPARE(session.window->focusWidget(), session.control<QComboBox>("cmbText"));
    QCOMPARE(session.counters(), QStringLiteral("4/5/0"));
    QVERIFY(session.isIdle());
}

// What the counters, masks, case and search type do to the run is the engine's; here the
// window's part: each control reaches the next run, and the getters tell what it was.
void SearchRunTest::controlsReachTheNextRun()
{
    Session session;
    writeTestFile(session.tree.path(), "c.txt", "needles\n");
    session.start();
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(false);
    session.find("NEEDLE", 4);
    QCOMPARE(session.listed(), QStringList{session.path("d1/sub/y.h")});
    QVERIFY(!session.window->GetIgnoreCase());
    QVERIFY(session.window->GetSearchSubdirs());

    session.control<QCheckBox>("chkIgnoreCase")->setChecked(true);
    session.control<QCheckBox>("chkIncludeSubdirs")->setChecked(false);
    session.control<QComboBox>("cmbSearchType")->setCurrentIndex(1);
    session.find("needle");
    QCOMPARE(session.listed(), (QStringList{session.path("a.c"), session.path("b.txt")}));
    QCOMPARE(session.counters(), QStringLiteral("1/3/2"));
    QVERIFY(session.window->GetIgnoreCase());
    QVERIFY(!session.window->GetSearchSubdirs());
    QCOMPARE(session.window->GetSearchTypeName(), QStringLiteral("Whole word"));
}

void SearchRunTest::historyKeepsOrderAndDropsTheOldest()
{
    Session session;
    for (int i = 0; i < 10; ++i)
        session.ini().writeString("History", QStringLiteral("Text%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
            QStringLiteral("old %1").arg(i).toStdString());
    session.start();
    QCOMPARE(session.history().size(), 10);
    session.find("old 3");
    QCOMPARE(session.history().at(3), QStringLiteral("old 3"));
    QCOMPARE(session.history().at(0), QStringLiteral("old 0"));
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
    QCOMPARE(session.window->GetTotalFound(), session.window->GetTotalFiles());
    QVERIFY(session.history().isEmpty());
    session.stop();
    QCOMPARE(session.ini().readString("History", "Text00", "absent"), std::string());
}

void SearchRunTest::cancelStopsAfterTheCurrentFile()
{
    Session session;
    QDir(session.tree.path()).removeRecursively();
    QDir().mkpath(session.tree.path());
    session.addBigFile();
    writeTestFile(session.tree.path(), "later/needle.txt", "needle");
    session.start();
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
    QCOMPARE(session.counters(), QStringLiteral("1/1/0"));
    QCOMPARE(session.listed(), QStringList{"<none>"});
}

void SearchRunTest::closingDuringTheRunCancelsIt()
{
    Session session;
    session.addBigFile();
    session.start();
    session.window->show();
    session.duringTheSearch([&] { session.window->close(); });
    session.find("needle");
    QVERIFY(!session.window->isVisible());
    QVERIFY(!session.window->isSearching());
    QCOMPARE(session.window->GetTotalDirs(), QStringLiteral("1"));
}

void SearchRunTest::viewerRefusingPreventsTheRun()
{
    Session session;
    session.start();
    RefusingViewer viewer;
    session.window->setViewer(&viewer);
    session.find("needle");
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
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("4"));
}

QTEST_MAIN(SearchRunTest)
#include "tst_searchrun.moc"
