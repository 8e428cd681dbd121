/*
 * Checks how the search window picks, shows, filters and stores the directory a search starts
 * from. Most cases fill a temporary tree, write settings to the ini file, start a whole window and
 * read its controls, so settings must be written before start(), and what the window saves is read
 * back after stop(). Two cases build a SearchLocation on bare widgets instead, one to give it a
 * list of volumes and one to hand it a path as raw bytes. A change of the tree view's current
 * index must reach the label, the group title and the drive box.
 */
#include "support/TemporaryDirectory.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include "search/SearchLocation.h"
#include "widgets/PathText.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Session : WindowSession {
    QTemporaryDir tree;

    // Reads the rows in the order shown, so a comparison checks the sorting as well as the names.
    QStringList listedFiles() const
    {
        QStringList names;
        auto* files = control<QListWidget>("FileListBox1");
        for (int i = 0; i < files->count(); ++i)
            names.append(files->item(i)->text());
        return names;
    }
};

// The directory label shows a long path shortened in the middle to the tree's width.
bool showsDirectory(const QString& shown, const QString& path)
{
    if (shown == path)
        return true;
    // For the path /tmp/abcdef/first the text /tmp/ab…/first passes, since the path starts with
    // /tmp/ab and ends with /first. Text with no ellipsis or with two of them fails the count.
    const QChar ellipsis(0x2026);
    return shown.count(ellipsis) == 1 && path.startsWith(shown.section(ellipsis, 0, 0))
        && path.endsWith(shown.section(ellipsis, 1));
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own session or widgets,
// so no state carries over.
class SearchLocationTest : public QObject {
    Q_OBJECT

private slots:
    void tenFileTypesInTableOrder();
    void fileTypeFiltersTheFileList();
    void storedIndexAndDirectoryAreRestoredAndWritten();
    void storedIndexOutsideTheListSelectsAllFiles();
    void vanishedDirectoryIsReportedAndStartUpGoesOn();
    void rootVolumeComesFirst();
    void chosenDirectoryIsInViewInTheTree();
    void vanishedDirectoryStaysChosen();
    void driveBoxFollowsTheTree();
    void namesThatAreNotUtf8AreListedAndKept();
    void startDirectoryThatIsNotUtf8IsRestoredSearchedAndKept();
};

// The order counts as much as the texts, because the ini file stores the chosen type as an index:
// moving an entry would change what a saved index selects.
void SearchLocationTest::tenFileTypesInTableOrder()
{
    Session session;
    session.start();
    auto* types = session.control<QComboBox>("FileMask1");
    const QStringList expected{"All files (*.*)", "Delphi source (*.pas,*.dpr)",
        "Delphi forms (*.dfm)", "Pascal source (*.pas)", "C/C++ files (*.c,*.cpp,*.h)",
        "C/C++ source (*.c,*.cpp)", "C/C++ header files (*.h)", "Assembler source (*.asm)",
        "Text files (*.txt)", "System files (*.bat;*.sys;*.ini)"};
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown.append(types->itemText(i));
    QCOMPARE(shown, expected);
    QCOMPARE(types->currentIndex(), 0);
}

void SearchLocationTest::fileTypeFiltersTheFileList()
{
    Session session;
    // B.CPP checks that masks and sorting ignore case, .hidden.c that hidden files are listed, and
    // noext that *.* also takes a name without a dot.
    for (const char* name : {"a.c", "B.CPP", "c.h", "d.txt", ".hidden.c", "noext"})
        writeTestFile(session.tree.path(), QString::fromLatin1(name));
    // A directory whose name fits the *.c mask; it must not turn up among the files.
    makeTestDirectory(session.tree.path(), QStringLiteral("sub.c"));
    session.ini().writeString("StartLocation", "Directory", session.tree.path().toStdString());
    session.start();

    QCOMPARE(session.listedFiles(),
        (QStringList{".hidden.c", "a.c", "B.CPP", "c.h", "d.txt", "noext"}));
    session.control<QComboBox>("FileMask1")->setCurrentIndex(4);
    QCOMPARE(session.listedFiles(), (QStringList{".hidden.c", "a.c", "B.CPP", "c.h"}));
    session.control<QComboBox>("FileMask1")->setCurrentIndex(8);
    QCOMPARE(session.listedFiles(), QStringList{"d.txt"});
    QCOMPARE(session.control<QGroupBox>("grpSearchFrom")->title(),
        QStringLiteral("Search from: ") + session.control<QLabel>("lblDirInfo")->text());
    // isVisibleTo() asks whether the label would show if the window did, so the window need not be
    // on screen. The label stays hidden and the group title carries its text.
    QVERIFY(!session.control<QLabel>("lblDirInfo")->isVisibleTo(session.window.get()));
}

void SearchLocationTest::storedIndexAndDirectoryAreRestoredAndWritten()
{
    Session session;
    makeTestDirectory(session.tree.path(), QStringLiteral("first"));
    makeTestDirectory(session.tree.path(), QStringLiteral("second"));
    const QString first = session.tree.filePath(QStringLiteral("first"));
    // Neither stored value is the default, so finding both after start() proves that they were
    // read.
    session.ini().writeInteger("FileMask", "Index", 6);
    session.ini().writeString("StartLocation", "Directory", first.toStdString());
    session.start();
    QCOMPARE(session.control<QComboBox>("FileMask1")->currentIndex(), 6);
    auto* label = session.control<QLabel>("lblDirInfo");
    QVERIFY2(showsDirectory(label->text(), first), qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text())
        <= session.control<QTreeView>("DirectoryListBox1")->width());
    QCOMPARE(session.control<QGroupBox>("grpSearchFrom")->title(), QStringLiteral("Search from: ") + label->text());

    session.control<QComboBox>("FileMask1")->setCurrentIndex(8);
    auto* tree = session.control<QTreeView>("DirectoryListBox1");
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    const QString second = session.tree.filePath(QStringLiteral("second"));
    tree->setCurrentIndex(model->index(second));
    QVERIFY(showsDirectory(label->text(), second));
    QCOMPARE(session.control<QGroupBox>("grpSearchFrom")->title(), QStringLiteral("Search from: ") + label->text());
    session.stop();
    // The fallback -1 is no valid index, so a missing entry cannot pass for a saved one.
    QCOMPARE(session.ini().read().readInteger("FileMask", "Index", -1), 8);
    QCOMPARE(session.ini().read().readPath("StartLocation", "Directory", ""), second.toStdString());
}

// The ten types have the indexes 0 to 9, so 12 fits none of them. The window falls back to index 0
// without a message.
void SearchLocationTest::storedIndexOutsideTheListSelectsAllFiles()
{
    Session session;
    session.ini().writeInteger("FileMask", "Index", 12);
    session.start();
    QCOMPARE(session.control<QComboBox>("FileMask1")->currentIndex(), 0);
    QVERIFY(session.boxes.shown.empty());
}

void SearchLocationTest::vanishedDirectoryIsReportedAndStartUpGoesOn()
{
    Session session;
    const QString gone = session.tree.filePath(QStringLiteral("gone"));
    session.ini().writeString("StartLocation", "Directory", gone.toStdString());
    session.start();
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Couldn't change to directory: ") + gone});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    // With the stored directory out of reach, the location falls back to the working directory of
    // the process.
    const QString shown = session.control<QLabel>("lblDirInfo")->text();
    QVERIFY2(showsDirectory(shown, QDir::currentPath()), qPrintable(shown));
    QCOMPARE(session.control<QGroupBox>("grpSearchFrom")->title(), QStringLiteral("Search from: ") + shown);
}

void SearchLocationTest::rootVolumeComesFirst()
{
    Session session;
    session.start();
    auto* drives = session.control<QComboBox>("DriveComboBox1");
    QVERIFY(drives->count() >= 1);
    QCOMPARE(drives->itemData(0).toString(), QStringLiteral("/"));
    // No entry may be a mount at or below /proc, whatever the machine running the test has
    // mounted.
    for (int i = 0; i < drives->count(); ++i)
        QVERIFY2(!drives->itemData(i).toString().startsWith(QLatin1String("/proc")), qPrintable(drives->itemText(i)));
}

void SearchLocationTest::chosenDirectoryIsInViewInTheTree()
{
    Session session;
    makeTestDirectory(session.tree.path(), QStringLiteral("a/b/c"));
    const QString deep = session.tree.filePath(QStringLiteral("a/b/c"));
    session.ini().writeString("StartLocation", "Directory", deep.toStdString());
    session.start();
    session.window->show();
    auto* tree = session.control<QTreeView>("DirectoryListBox1");
    const auto inView = [&] {
        const QModelIndex current = tree->currentIndex();
        // The item's row runs to the end of the column; its start, where the name is, must show.
        const QRect row = tree->visualRect(current);
        // Tests one pixel in from the left edge, at both the top and the bottom of the row, so a
        // row cut off by the viewport fails.
        return current.isValid() && tree->viewport()->rect().contains(row.topLeft() + QPoint(1, 0))
            && tree->viewport()->rect().contains(row.bottomLeft() + QPoint(1, 0));
    };
    // QFileSystemModel reads directories in a thread of its own, so rows may still arrive after
    // start() and push the chosen one out of view. The check is therefore retried for up to three
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(inView(), 3000);
    QCOMPARE(static_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex()), deep);
}

void SearchLocationTest::vanishedDirectoryStaysChosen()
{
    Session session;
    // The chosen directory b lies between a and c, so its removal leaves a neighbour on either
    // side that the view could jump to. All three files hold the text, so a search in the wrong
    // directory would find something.
    for (const char* name : {"a/in-a.txt", "b/in-b.txt", "c/in-c.txt"})
        writeTestFile(session.tree.path(), QString::fromLatin1(name), "needle");
    const QString chosen = session.tree.filePath(QStringLiteral("b"));
    session.ini().writeString("StartLocation", "Directory", chosen.toStdString());
    session.start();
    session.window->show();
    auto* tree = session.control<QTreeView>("DirectoryListBox1");
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    // Waits until the model has loaded all three, so that the later count of two can only mean
    // that the removal was noticed.
    QTRY_VERIFY(model->rowCount(model->index(session.tree.path())) == 3);
    QCOMPARE(session.listedFiles(), QStringList{"in-b.txt"});

    QVERIFY(QDir(chosen).removeRecursively());
    // The tree notices and moves its selection; it must not choose a neighbour.
    QTRY_COMPARE(model->rowCount(model->index(session.tree.path())), 2);
    QVERIFY(!tree->currentIndex().isValid());
    QVERIFY(session.listedFiles().isEmpty());
    auto* title = session.control<QGroupBox>("grpSearchFrom");
    // The words before the directory take 13 characters with the trailing space, so mid(13) leaves
    // the directory alone.
    QVERIFY2(showsDirectory(title->title().mid(13), chosen), qPrintable(title->title()));

    session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
    session.control<QPushButton>("btnStartSearch")->click();
    // The search must end in one error naming the directory, not run in a parent or neighbour, and
    // leave the window ready for another try.
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.shown.front().text.contains(chosen), qPrintable(session.boxes.shown.front().text));
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("0"));
    QVERIFY(!session.window->isSearching());
    QVERIFY(session.control<QPushButton>("btnStartSearch")->isEnabled());
    QCOMPARE(session.window->GetStartDirectory(), chosen);
}

void SearchLocationTest::driveBoxFollowsTheTree()
{
    // A second volume mounted on a directory of its own, beside the root volume.
    QTemporaryDir root;
    makeTestDirectory(root.path(), QStringLiteral("volume/deep"));
    makeTestDirectory(root.path(), QStringLiteral("on-root"));
    const QString volume = root.filePath(QStringLiteral("volume"));
    QWidget parent;
    auto* drives = new QComboBox(&parent);
    auto* tree = new QTreeView(&parent);
    auto* label = new QLabel(&parent);
    auto* files = new QListWidget(&parent);
    // The volumes are passed in as pairs, so the test needs no real mount: an ordinary directory
    // plays the second volume.
    SearchLocation location(drives, tree, label, files, {},
        {{QStringLiteral("/"), QStringLiteral("/")}, {volume, volume}});
    const QString onRoot = root.filePath(QStringLiteral("on-root"));
    const QString deep = root.filePath(QStringLiteral("volume/deep"));
    auto* model = static_cast<QFileSystemModel*>(tree->model());

    tree->setCurrentIndex(model->index(deep));
    QCOMPARE(location.directory(), deep);
    // Both / and the volume's path are beginnings of this directory, and the longer one must win.
    QCOMPARE(drives->currentIndex(), 1);
    tree->setCurrentIndex(model->index(onRoot));
    QCOMPARE(drives->currentIndex(), 0);
    tree->setCurrentIndex(model->index(volume));
    QCOMPARE(drives->currentIndex(), 1);
    tree->setCurrentIndex(model->index(deep));

    // Each volume remembers the directory last chosen on it, not on the volume the box showed.
    drives->setCurrentIndex(0);
    // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the test emits it
    // itself.
    emit drives->activated(0);
    QCOMPARE(location.directory(), onRoot);
    // The box is not set first this time: the location moves to the remembered directory, and the
    // box must follow to entry 1.
    emit drives->activated(1);
    QCOMPARE(location.directory(), deep);
    QCOMPARE(drives->currentIndex(), 1);
}

void SearchLocationTest::namesThatAreNotUtf8AreListedAndKept()
{
    TemporaryDirectory root("tst_searchlocation");
    // The lone byte e9 is not valid UTF-8 here, so the path stays a std::string and goes to the
    // POSIX calls as raw bytes.
    const std::string odd = root.path().string() + "/caf\xe9";
    QVERIFY(::mkdir(odd.c_str(), 0755) == 0);
    // If creat() fails it returns -1, and close(-1) fails in turn, so one check covers both calls.
    for (const std::string& name : {odd + "/r\xe9sum\xe9.txt", odd + "/plain.txt", odd + "/other.c"})
        QVERIFY(::close(::creat(name.c_str(), 0644)) == 0);
    QWidget parent;
    auto* files = new QListWidget(&parent);
    SearchLocation location(new QComboBox(&parent), new QTreeView(&parent), new QLabel(&parent), files, {});
    location.setFileMasks("*.txt");
    QVERIFY(location.selectDirectory(odd));
    QCOMPARE(location.directoryPath(), odd);
    QStringList listed;
    for (int i = 0; i < files->count(); ++i)
        listed.append(files->item(i)->text());
    // Each byte that cannot be decoded shows as U+FFFD, whose UTF-8 form is ef bf bd. The file
    // other.c is left out by the *.txt mask.
    QCOMPARE(listed, (QStringList{QStringLiteral("plain.txt"), QString::fromUtf8("r\xef\xbf\xbdsum\xef\xbf\xbd.txt")}));
}

void SearchLocationTest::startDirectoryThatIsNotUtf8IsRestoredSearchedAndKept()
{
    TemporaryDirectory root("tst_searchlocation");
    const std::string odd = root.path().string() + "/caf\xe9";
    QVERIFY(::mkdir(odd.c_str(), 0755) == 0);
    // A second match beside the odd directory: the single hit expected below proves that the
    // search began in the odd directory and not in the one above it.
    writeTestFile(QFile::decodeName(QByteArray::fromStdString(root.path().string())), "plain/x.txt", "needle");
    const std::string inside = odd + "/x.txt";
    const int file = ::creat(inside.c_str(), 0644);
    QVERIFY(file >= 0 && ::write(file, "needle", 6) == 6 && ::close(file) == 0);

    Session session;
    session.ini().writeString("StartLocation", "Directory", odd);
    session.start();
    QVERIFY2(session.boxes.shown.empty(), qPrintable(session.boxes.texts().join('\n')));
    QCOMPARE(session.listedFiles(), QStringList{"x.txt"});
    session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
    session.control<QPushButton>("btnStartSearch")->click();
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("1"));
    // The getter returns text, so both sides are turned back into paths before they are compared.
    QCOMPARE(textToPath(session.window->GetStartDirectory()), textToPath(pathToText(odd)));
    session.stop();
    QCOMPARE(session.ini().read().readPath("StartLocation", "Directory", ""), odd);
}

QTEST_MAIN(SearchLocationTest)
#include "tst_searchlocation.moc"
