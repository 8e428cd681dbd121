/*
 * Tests the commands on the list of found files: what the context menu offers and when, what
 * copying and dragging hand over, and how the list is saved. Session creates real files and runs a
 * search over them in its constructor, so a test begins with a finished list. Tests then select
 * rows by position, call refresh() where enabled states must follow the selection, and look at the
 * menu, clipboard, saved file or recorded message boxes. Names are compared as bytes, since some
 * are not valid UTF-8.
 */
#include "hits/HitsWindow.h"
#include "search/MainWindowHits.h"
#include "search/ResultListMenu.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Empty strings stand for separators, whose text is empty. The first test inserts a separator and
// Show Hits at 4 and 5, so in the main window's menu Open Containing Folder, at 6 here, is at 8.
const QStringList DesignedThenOurs{QStringLiteral("&Edit"), QStringLiteral("&Remove from list"),
    QStringLiteral("&Delete"), QStringLiteral("&Print..."), QString(), QStringLiteral("Open with Default &Application"),
    QStringLiteral("Open Containing &Folder"), QString(), QStringLiteral("&Copy Path"), QStringLiteral("Copy &Name")};

// A window that has listed the files named (by their bytes) of a tree of its own.
struct Session : WindowSession {
    TemporaryDirectory tree{"tst_resultlistmenu"};
    // Built from tree, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::string root = tree.path().string();

    explicit Session(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            // The POSIX call takes the name's bytes unchanged, so "caf\xe9.txt" reaches the disk
            // without passing through a QString.
            const int file = ::open((root + '/' + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || ::write(file, "needle\n", 7) != 7)
                qFatal("cannot write %s", name.c_str());
            ::close(file);
        }
        ini().writeString("StartLocation", "Directory", root);
        start();
        find();
    }
    ResultListMenu* listMenu() const { return window->findChild<ResultListMenu*>(); }
    QString filePath(const char* name) const { return QString::fromStdString(root + '/' + name); }
    // As the user does: opening the File menu, then its item.
    void saveListAs() const
    {
        // popup() emits aboutToShow, so anything tied to the menu's opening runs before the item
        // is triggered.
        auto* fileMenu = control<QMenu>("F1");
        fileMenu->popup({});
        fileMenu->close();
        listMenu()->saveListAction()->trigger();
    }
    void select(const std::vector<int>& rows) const
    {
        QItemSelectionModel* selection = list()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
    }
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* action : listMenu()->menu()->actions()) {
            if (action->isVisible())
                texts.append(action->text());
        }
        return texts;
    }
    // Our commands' enabled states, in the menu's order; the designed ones keep their own.
    QList<bool> ourCommandsEnabled() const
    {
        listMenu()->refresh();
        QList<bool> enabled;
        const QList<QAction*> actions = listMenu()->menu()->actions();
        // The first four actions are the designed Edit, Remove, Delete and Print. After them,
        // leaving out separators, come Show Hits, two Open commands and two Copy commands, which
        // is why the tests expect five values.
        for (qsizetype i = 4; i < actions.size(); ++i) {
            if (!actions[i]->isSeparator())
                enabled.append(actions[i]->isEnabled());
        }
        return enabled;
    }
};

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class ResultListMenuTest : public QObject {
    Q_OBJECT

private slots:
    // The main window hands its Hits window to the menu.
    void designedCommandsComeFirstThenShowHits()
    {
        Session session({"a.txt"});
        QStringList withHits = DesignedThenOurs;
        withHits.insert(4, QString());
        withHits.insert(5, QStringLiteral("Show &Hits"));
        QCOMPARE(session.menuTexts(), withHits);
        session.select({0});
        session.listMenu()->refresh();
        QVERIFY(session.window->hitsWindow().window() == nullptr);
        session.listMenu()->menu()->actions().at(5)->trigger();
        QVERIFY(session.window->hitsWindow().window() != nullptr);
        QVERIFY(session.window->hitsWindow().window()->isVisible());
    }

    void commandsTakeOnlySelectedFoundFiles_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("saveList");
        QTest::newRow("one selected") << 2 << std::vector<int>{1} << true << true;
        QTest::newRow("none selected") << 2 << std::vector<int>{} << false << true;
        // With no files found, row 0 is a placeholder: selecting it must enable nothing. Saving
        // depends on files being listed, not on the selection, as the row above shows.
        QTest::newRow("placeholder") << 0 << std::vector<int>{0} << false << false;
    }
    void commandsTakeOnlySelectedFoundFiles()
    {
        QFETCH(int, files);
        QFETCH(std::vector<int>, selected);
        QFETCH(bool, enabled);
        QFETCH(bool, saveList);
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i)
            names.push_back(std::string(1, char('a' + i)) + ".txt");
        Session session(names);
        session.select(selected);
        QCOMPARE(session.ourCommandsEnabled(), QList<bool>(5, enabled));
        QCOMPARE(session.listMenu()->saveListAction()->isEnabled(), saveList);
    }

    void commandsAreOffDuringASearch()
    {
        Session session({"a.txt"});
        QFile big(session.filePath("big.bin"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(1) << 34)); // holes: no disk space, long to read
        big.close();
        // Stays empty unless the timer gets its sample during the search, and saveListDuring
        // starts as true, so a run that was never sampled fails both checks.
        QList<bool> during;
        bool saveListDuring = true;
        QTimer timer;
        // With an interval of zero the handler runs whenever the search lets the event loop turn.
        // It waits until a search is on and a row is listed, takes its samples, then clicks the
        // same button, which now cancels, so the 16 GiB file need not be read to its end.
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            if (!session.window->isSearching() || session.list()->model()->rowCount() == 0)
                return;
            session.select({0});
            during = session.ourCommandsEnabled();
            saveListDuring = session.listMenu()->saveListAction()->isEnabled();
            session.control<QPushButton>("btnStartSearch")->click();
            timer.stop();
        });
        timer.start();
        session.find();
        QCOMPARE(during, QList<bool>(5, false));
        QVERIFY(!saveListDuring);
    }

    void copyGivesPathsAsTextAndUris_data()
    {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<QByteArray>("uriName");
        QTest::newRow("plain") << std::string("plain.txt") << QByteArray("plain.txt");
        QTest::newRow("blank") << std::string("with blank.txt") << QByteArray("with%20blank.txt");
        // The lone byte E9 must come out as %E9; decoding the name as UTF-8 on the way would lose
        // it. The next row holds the same letter as the two bytes C3 A9.
        QTest::newRow("not UTF-8") << std::string("caf\xe9.txt") << QByteArray("caf%E9.txt");
        QTest::newRow("UTF-8") << std::string("caf\xc3\xa9 #1.txt") << QByteArray("caf%C3%A9%20%231.txt");
    }
    void copyGivesPathsAsTextAndUris()
    {
        QFETCH(std::string, name);
        QFETCH(QByteArray, uriName);
        Session session({"a.txt", name});
        // The row depends on the sort order: if the first entry is a.txt, the other file is in row
        // 1. This works only while no tested name itself ends in "a.txt".
        const int row = session.list()->model()->index(0, 0).data().toString().endsWith("a.txt") ? 1 : 0;
        session.select({row});
        session.listMenu()->refresh();
        QApplication::clipboard()->clear();
        session.list()->setFocus();
        QTest::keyClick(session.list(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        const QByteArray path = bytes(session.root + '/' + name);
        QCOMPARE(copied->data("text/plain"), path);
        // Slashes are left out of the encoding because they separate the folders in the URI.
        const QByteArray folderUri = QByteArray("file://") + bytes(session.root).toPercentEncoding("/");
        QCOMPARE(copied->data("text/uri-list"), folderUri + '/' + uriName + "\r\n");
        QCOMPARE(copied->urls().value(0).toLocalFile().toUtf8(), QFile::decodeName(path).toUtf8());

        session.listMenu()->copyName();
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain"), bytes(name));
    }

    void copyAndDragTakeEverySelectedFileInListOrder()
    {
        Session session({"a.txt", "b.txt", "c.txt"});
        // Selected in the order 2, 0, yet the text must be a.txt, then c.txt, with a line feed
        // between them and none at the end.
        session.select({2, 0});
        session.listMenu()->copyPath();
        const QByteArray a = bytes(session.root + "/a.txt");
        const QByteArray c = bytes(session.root + "/c.txt");
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain"), a + '\n' + c);
        QCOMPARE(QApplication::clipboard()->mimeData()->urls().size(), 2);

        QAbstractItemModel* model = session.list()->model();
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
        // mimeData() returns an object that the caller owns. The indexes go in reversed, to show
        // that dragging keeps the list's order too.
        std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(2, 0), model->index(0, 0)}));
        QCOMPARE(dragged->data("text/plain"), a + '\n' + c);
        QCOMPARE(dragged->data("text/uri-list").count("\r\n"), 2);
        QVERIFY(session.list()->dragEnabled());
    }

    void placeholderDoesNotDrag()
    {
        Session session({});
        QAbstractItemModel* model = session.list()->model();
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled));
    }

    void keysOpenTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void keysOpenTheMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Session session({"a.txt"});
        session.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
        session.select({0});
        QTest::keyClick(session.list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(session.listMenu()->menu()->isVisible());
        // Index 8 is Open Containing Folder. The test does not call refresh() itself, so this
        // shows that the item is on when only the key has opened the menu.
        QVERIFY(session.listMenu()->menu()->actions().at(8)->isEnabled());
        session.listMenu()->menu()->close();
    }

    void saveListAsWritesEveryPathsBytes()
    {
        Session session({"a.txt", "with blank.txt", "caf\xe9.txt"});
        const QString saved = session.filePath("list.txt");
        // Replaces the file dialog, which would wait for a user. The chosen file lies in the
        // searched folder but is created after the search, so it is not among the listed paths.
        session.listMenu()->chooseListFile = [&](QWidget*, const QString&) { return saved; };
        session.saveListAs();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string& root = session.root;
        // Paths come in list order, not in order of creation, and each ends with a line feed, the
        // last one too, unlike the copied text.
        QCOMPARE(file.readAll(), bytes(root + "/a.txt\n" + root + "/caf\xe9.txt\n" + root + "/with blank.txt\n"));
        QVERIFY(session.boxes.shown.empty());
    }

    // The dialog starts where the search looked, and the list goes into the file the user knows:
    // its other hard links see it too.
    void saveListAsStartsInTheSearchFolderAndKeepsTheFile()
    {
        Session session({"a.txt"});
        const QString saved = session.filePath("list.txt");
        const QString link = session.filePath("link.txt");
        QVERIFY(QFile(saved).open(QIODevice::WriteOnly));
        // Both names now refer to one file. Writing a new file and renaming it over list.txt would
        // leave link.txt empty, and the check of its content below would fail.
        QCOMPARE(::link(saved.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
        QString offered;
        session.listMenu()->chooseListFile = [&](QWidget*, const QString& folder) {
            offered = folder;
            return saved;
        };
        session.saveListAs();
        QCOMPARE(offered, QString::fromStdString(session.root));
        QFile linked(link);
        QVERIFY(linked.open(QIODevice::ReadOnly));
        QCOMPARE(linked.readAll(), bytes(session.root + "/a.txt\n"));
        QVERIFY(session.boxes.shown.empty());
    }

    void saveListAsFailureSaysSoAndLeavesNoFile()
    {
        Session session({"a.txt"});
        // The folder "missing" does not exist, so the file cannot be created and the box must give
        // the system's reason.
        const QString saved = session.filePath("missing/list.txt");
        session.listMenu()->chooseListFile = [&](QWidget*, const QString&) { return saved; };
        session.saveListAs();
        QCOMPARE(session.boxes.shown.size(), std::size_t(1));
        QCOMPARE(session.boxes.shown[0].kind, MessageKind::Error);
        QCOMPARE(session.boxes.texts(), QStringList{"Cannot write file " + saved + ": No such file or directory"});
        QVERIFY(!QFile::exists(saved));
    }
};

QTEST_MAIN(ResultListMenuTest)
#include "tst_resultlistmenu.moc"
