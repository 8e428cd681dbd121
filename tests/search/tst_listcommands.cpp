/*
 * Exercises the two ways of taking entries off the result list: removing them from the list only,
 * and deleting their files for good or into the Trash. Each test builds a Session, a real window
 * over a temporary tree that has already searched it, then sets a selection, queues answers for
 * the message boxes and triggers a command. Afterwards it compares the boxes shown, the list, its
 * selection and focus, and the files on disk. Answers must be queued before the command, which
 * shows its boxes while it runs.
 */
#include "files/Trash.h"
#include "settings/DeleteToTrashSetting.h"
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"
#include "support/WriteProtectedDirectory.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

using Buttons = std::vector<MessageButton>;
// Compared as vectors, so the order of the buttons counts as well as the set. This pair is
// expected for removing and for the last or only file of a delete; the longer set below is
// expected while more files are to follow.
const Buttons YesNo{MessageButton::Yes, MessageButton::No};
const Buttons YesNoCancelAll{MessageButton::Yes, MessageButton::No, MessageButton::Cancel, MessageButton::All};

// A window whose search lists the files a.txt, b.txt, ... of a small tree.
struct Session : WindowSession {
    // Filled in the constructor's body before the window starts, and named by every path that the
    // helpers build.
    QTemporaryDir tree;

    // Five files are a.txt to e.txt in rows 0 to 4. With zero files the search finds nothing, and
    // the test writes its own files and calls find() again.
    explicit Session(int files = 5, bool confirmRemove = true)
    {
        for (int i = 0; i < files; ++i)
            writeTestFile(tree.path(), QStringLiteral("%1.txt").arg(QChar(u'a' + i)), "needle\n");
        // Both settings are written before start(), so the window comes up with them.
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        ini().writeBool("Options", "RemoveConfirm", confirmRemove);
        start();
        find();
    }
    QString path(const QString& name) const { return tree.filePath(name); }
    // Reduces each entry to its file name, so top/sub/a.txt reads as a.txt. The placeholder of an
    // empty list is kept as it is, which lets tests tell it from a file.
    QStringList listedNames() const
    {
        QStringList names;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString entry = model->index(row, 0).data().toString();
            names.append(entry == QLatin1String("<none>") ? entry : QFileInfo(entry).fileName());
        }
        return names;
    }
    // Folders are included, so a file replaced by a directory still counts as present, and the
    // sorting by name makes the result comparable with names().
    QStringList filesOnDisk() const { return QDir(tree.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    // Selection and focus are set apart from each other, so a test can focus a row that is not
    // selected or select none at all.
    void select(const std::vector<int>& rows, int focused) const
    {
        QItemSelectionModel* selection = list()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
        // NoUpdate moves the focus alone; the default of the view would change the selection that
        // was just built.
        selection->setCurrentIndex(list()->model()->index(focused, 0), QItemSelectionModel::NoUpdate);
    }
    // Qt does not promise an order for selectedRows(), hence the sorting before comparison.
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : list()->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Gives -1 when no row has the focus.
    int focusedRow() const { return list()->currentIndex().isValid() ? list()->currentIndex().row() : -1; }
    bool commandsVisible() const
    {
        // isVisibleTo() asks whether the button would show if the window did, so this also works
        // in tests that never show the window.
        return control<QPushButton>("btnRemove")->isVisibleTo(window.get())
            && control<QAction>("FileDelete")->isVisible();
    }
    void remove() const { control<QPushButton>("btnRemove")->click(); }
    void removeByMenu() const { control<QAction>("FileRemove")->trigger(); }
    void deleteFiles() const { control<QPushButton>("btnDeleteFile")->click(); }
    // The full text of the error box; reason is the system's own message, put on a line after the
    // fixed advice.
    QString refusal(const QString& name, const QString& reason) const
    {
        return QStringLiteral("Could not delete file: ") + path(name)
            + QStringLiteral("!\nMake sure it is not marked read-only.\n") + reason;
    }
    QString question(const QString& name) const
    {
        return QStringLiteral("Are you sure you want to delete this file permanently?\n\nFile: ") + path(name)
            + QLatin1Char('\n');
    }
};

// One file name for each letter: names("be") gives b.txt and e.txt.
QStringList names(const char* letters)
{
    QStringList all;
    for (const char* letter = letters; *letter; ++letter)
        all.append(QStringLiteral("%1.txt").arg(QLatin1Char(*letter)));
    return all;
}

} // namespace

class ListCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void removeAsksByCountAndFollowsTheDesignedPass_data();
    void removeAsksByCountAndFollowsTheDesignedPass();
    void removingEverythingLeavesThePlaceholder();
    void deleteAsksPerFileWithTheDesignedButtons_data();
    void deleteAsksPerFileWithTheDesignedButtons();
    void deleteFailureKeepsTheItemSelected();
    void deleteRefusalAddsTheSystemsReason_data();
    void deleteRefusalAddsTheSystemsReason();
    void deleteBelowASwappedFolderDeletesNothingOutside_data();
    void deleteBelowASwappedFolderDeletesNothingOutside();
    void deleteAfterAllStopsAtEscOrClose_data();
    void deleteAfterAllStopsAtEscOrClose();
    void deleteNamesFilesByTheirBytes();
    void deletingEverythingLeavesThePlaceholder();
    void deleteToTrashAsksAndMovesOrKeeps_data();
    void deleteToTrashAsksAndMovesOrKeeps();
    void listKeepsTheUsualSelectionKeys();
};

void ListCommandsTest::removeAsksByCountAndFollowsTheDesignedPass_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<int>("focused");
    QTest::addColumn<MessageButton>("answer");
    // The questions expected, in order; an empty list means that none may be shown.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("focusAfter");

    const QString one = QStringLiteral("Remove this filename from the list?");
    const QString several = QStringLiteral("Remove these filenames from the list?");
    QTest::newRow("one, confirmed") << true << std::vector<int>{1} << 1 << MessageButton::Yes
                                    << QStringList{one} << names("acde") << 1;
    QTest::newRow("one, declined") << true << std::vector<int>{1} << 1 << MessageButton::No
                                   << QStringList{one} << names("abcde") << 1;
    // Rows 0, 2 and 3 go and leave b and e. The focus was at 2, past the end of a list of two, so
    // it lands on the last row, 1.
    QTest::newRow("three, confirmed") << true << std::vector<int>{0, 2, 3} << 2 << MessageButton::Yes
                                      << QStringList{several} << names("be") << 1;
    QTest::newRow("three, declined") << true << std::vector<int>{0, 2, 3} << 2 << MessageButton::No
                                     << QStringList{several} << names("abcde") << 2;
    // The answer queued is No, yet the entries go: with the confirmation switched off, the answer
    // is not asked for.
    QTest::newRow("three, no question") << false << std::vector<int>{0, 2, 3} << 2 << MessageButton::No
                                        << QStringList{} << names("be") << 1;
    // The focus stays at its index when that is still inside the list, else goes to the last.
    QTest::newRow("the last ones") << false << std::vector<int>{3, 4} << 4 << MessageButton::Yes
                                   << QStringList{} << names("abc") << 2;
    // With nothing selected the singular question still comes, and Yes removes nothing; but the
    // pass is carried out, so the focused row 3 ends up selected.
    QTest::newRow("none selected") << true << std::vector<int>{} << 3 << MessageButton::Yes
                                   << QStringList{one} << names("abcde") << 3;
}

void ListCommandsTest::removeAsksByCountAndFollowsTheDesignedPass()
{
    QFETCH(bool, confirm);
    QFETCH(std::vector<int>, selected);
    QFETCH(int, focused);
    QFETCH(MessageButton, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, left);
    QFETCH(int, focusAfter);
    Session session(5, confirm);
    session.select(selected, focused);
    // Queued even for rows that expect no question, where it stays unused.
    session.boxes.answerWith({answer});
    session.remove();
    QCOMPARE(session.boxes.texts(), asked);
    for (const auto& shown : session.boxes.shown) {
        QCOMPARE(shown.kind, MessageKind::Confirmation);
        QCOMPARE(shown.buttons, YesNo);
    }
    QCOMPARE(session.listedNames(), left);
    QCOMPARE(session.focusedRow(), focusAfter);
    // A pass that was carried out leaves just the focused row selected, while a declined one
    // leaves the selection as it was.
    if (answer == MessageButton::Yes || !confirm)
        QCOMPARE(session.selectedRows(), std::vector<int>{focusAfter});
    else
        QCOMPARE(session.selectedRows(), selected);
    // Removing concerns the list alone, so all five files must still exist whatever was answered.
    QCOMPARE(session.filesOnDisk(), names("abcde"));
    QVERIFY(session.commandsVisible());
}

void ListCommandsTest::removingEverythingLeavesThePlaceholder()
{
    Session session(3, false);
    session.select({0, 1, 2}, 0);
    // Goes through the menu action, where the test above uses the button, so both entries to the
    // command are covered.
    session.removeByMenu();
    QCOMPARE(session.listedNames(), QStringList{"<none>"});
    // The placeholder is no result: the list is disabled and the commands are hidden, so it cannot
    // itself be removed or deleted.
    QVERIFY(!session.list()->isEnabled());
    QVERIFY(!session.commandsVisible());
    QCOMPARE(session.filesOnDisk(), names("abc"));
}

void ListCommandsTest::deleteAsksPerFileWithTheDesignedButtons_data()
{
    QTest::addColumn<std::vector<MessageButton>>("answers");
    // The buttons of each question in turn; its length is also the number of boxes expected.
    QTest::addColumn<std::vector<Buttons>>("offered");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<std::vector<int>>("selectedAfter");
    QTest::addColumn<int>("focusAfter");

    using Answers = std::vector<MessageButton>;
    using Offers = std::vector<Buttons>;
    const auto Yes = MessageButton::Yes, No = MessageButton::No;
    // b, c and d are selected, c has the focus.
    QTest::newRow("Yes to each") << Answers{Yes, Yes, Yes} << Offers{YesNoCancelAll, YesNoCancelAll, YesNo}
                                 << names("ae") << std::vector<int>{1} << 1;
    // All answers for the files to come as well, so one box is expected for three files.
    QTest::newRow("All at the first") << Answers{MessageButton::All} << Offers{YesNoCancelAll}
                                      << names("ae") << std::vector<int>{1} << 1;
    // The pass goes on after a No: b and d are deleted and c stays. Row 1 is then c, the file
    // kept, and it alone is selected although c, like b and d, was selected before.
    QTest::newRow("No to the middle one") << Answers{Yes, No, Yes} << Offers{YesNoCancelAll, YesNoCancelAll, YesNo}
                                          << names("ace") << std::vector<int>{1} << 1;
    // b is already gone when Cancel comes, and d is never asked about. c and d move up from rows 2
    // and 3 to rows 1 and 2 and stay selected.
    QTest::newRow("Cancel at the second") << Answers{Yes, MessageButton::Cancel}
                                          << Offers{YesNoCancelAll, YesNoCancelAll}
                                          << names("acde") << std::vector<int>{1, 2} << 2;
    // Cancel keeps the whole remaining selection, including b, which had been declined; a pass
    // that runs to its end leaves one row selected instead.
    QTest::newRow("No, then Cancel") << Answers{No, MessageButton::Cancel} << Offers{YesNoCancelAll, YesNoCancelAll}
                                     << names("abcde") << std::vector<int>{1, 2, 3} << 2;
    QTest::newRow("No to the last") << Answers{Yes, Yes, No} << Offers{YesNoCancelAll, YesNoCancelAll, YesNo}
                                    << names("ade") << std::vector<int>{1} << 1;
}

void ListCommandsTest::deleteAsksPerFileWithTheDesignedButtons()
{
    QFETCH(std::vector<MessageButton>, answers);
    QFETCH(std::vector<Buttons>, offered);
    QFETCH(QStringList, left);
    QFETCH(std::vector<int>, selectedAfter);
    QFETCH(int, focusAfter);
    Session session;
    session.select({1, 2, 3}, 2);
    for (MessageButton answer : answers)
        session.boxes.answerWith({answer});
    // A file deleted is gone from the list before the next question.
    QStringList listedButGone;
    // Runs while each box is up and collects names still listed whose file no longer exists.
    // Looking only after the command would miss a list that is updated late.
    session.boxes.whileShown = [&] {
        for (const QString& name : session.listedNames()) {
            if (!QFileInfo::exists(session.path(name)))
                listedButGone.append(name);
        }
    };
    session.deleteFiles();
    QCOMPARE(listedButGone, QStringList());

    // Checked before the loop, which indexes the boxes shown by the number of those offered.
    QCOMPARE(session.boxes.shown.size(), offered.size());
    const QStringList asked = names("bcd");
    for (std::size_t i = 0; i < offered.size(); ++i) {
        QCOMPARE(session.boxes.shown[i].kind, MessageKind::Confirmation);
        QCOMPARE(session.boxes.shown[i].text, session.question(asked[int(i)]));
        QCOMPARE(session.boxes.shown[i].buttons, offered[i]);
    }
    QCOMPARE(session.listedNames(), left);
    // List and disk are compared with the same names, so a file declined is in both and a file
    // deleted is in neither.
    QCOMPARE(session.filesOnDisk(), left);
    QCOMPARE(session.selectedRows(), selectedAfter);
    QCOMPARE(session.focusedRow(), focusAfter);
}

void ListCommandsTest::deleteFailureKeepsTheItemSelected()
{
    Session session;
    // Removing a file needs write permission on its directory, not on the file. The guard is made
    // after the session has written its files, and is destroyed before the session removes the
    // tree.
    const WriteProtectedDirectory locked(session.tree.path().toStdString());
    if (!locked.holds())
        QSKIP("the directory cannot be write-protected here");
    // Root meets an immutable directory rather than its mode bits.
    const QString reason = QString::fromLocal8Bit(std::strerror(::geteuid() == 0 ? EPERM : EACCES));
    session.select({0, 1}, 0);
    session.boxes.answerWith({MessageButton::All});
    session.deleteFiles();
    // After All there is one question but an error for each file: the failure on a.txt does not
    // keep b.txt from being tried.
    QCOMPARE(session.boxes.texts(),
        (QStringList{session.question("a.txt"), session.refusal("a.txt", reason), session.refusal("b.txt", reason)}));
    QCOMPARE(session.boxes.shown[1].kind, MessageKind::Error);
    QCOMPARE(session.boxes.shown[1].buttons, Buttons{MessageButton::Ok});
    QCOMPARE(session.listedNames(), names("abcde"));
    // The files that could not be deleted stay selected, so the command can be given again.
    QCOMPARE(session.selectedRows(), (std::vector<int>{0, 1}));
}

void ListCommandsTest::deleteRefusalAddsTheSystemsReason_data()
{
    // What a.txt is turned into after the search has listed it as an ordinary file.
    QTest::addColumn<QString>("became");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a directory") << QStringLiteral("directory") << QStringLiteral("Is a directory");
    // The system's text for ELOOP, the error Linux gives when a link is opened with O_NOFOLLOW. It
    // shows that the link was not followed to b.txt.
    QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("Too many levels of symbolic links");
    QTest::newRow("a read-only file") << QStringLiteral("read-only") << QStringLiteral("Permission denied");
}

// Also as root, whom the system would let delete a read-only file.
void ListCommandsTest::deleteRefusalAddsTheSystemsReason()
{
    // The entry in the list is now out of date: the file behind it changes between the search and
    // the delete.
    QFETCH(QString, became);
    QFETCH(QString, reason);
    Session session(2);
    if (became == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(session.path("a.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        QVERIFY(QFile::remove(session.path("a.txt")));
        if (became == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(session.path("a.txt/inside")));
        else
            QVERIFY(QFile::link(session.path("b.txt"), session.path("a.txt")));
    }
    session.select({0}, 0);
    session.deleteFiles();
    QCOMPARE(session.boxes.texts().last(), session.refusal("a.txt", reason));
    QCOMPARE(session.filesOnDisk(), names("ab"));
    // b.txt is the target of the link in that case and must outlive the refused delete.
    QVERIFY(QFileInfo::exists(session.path("b.txt")));
    QCOMPARE(session.listedNames(), names("ab"));
    QCOMPARE(session.selectedRows(), std::vector<int>{0});
}

void ListCommandsTest::deleteBelowASwappedFolderDeletesNothingOutside_data()
{
    QTest::addColumn<QString>("swapped");
    QTest::addColumn<QString>("linkTarget");
    // Both rows make the listed path lead outside: top/sub becomes a link to outside/sub, or top
    // becomes a link to outside itself, which holds a sub. Either way top/sub/a.txt then names an
    // existing file there.
    QTest::newRow("the folder") << QStringLiteral("top/sub") << QStringLiteral("sub");
    QTest::newRow("the folder above") << QStringLiteral("top") << QStringLiteral(".");
}

// The search listed top/sub/a.txt and b.txt; then a folder on their way became a link to a
// folder outside the search that holds files of the same names.
void ListCommandsTest::deleteBelowASwappedFolderDeletesNothingOutside()
{
    QFETCH(QString, swapped);
    QFETCH(QString, linkTarget);
    Session session(0);
    QTemporaryDir outside;
    for (const QString& name : {QStringLiteral("top/sub/a.txt"), QStringLiteral("top/sub/b.txt")}) {
        writeTestFile(session.tree.path(), name, "needle\n");
        // mid(4) drops "top/", so the outer tree holds sub/a.txt and sub/b.txt under the same
        // names.
        writeTestFile(outside.path(), name.mid(4), "needle\n");
    }
    // The session began with an empty tree, so it has to search again for the files just written.
    session.find();
    QCOMPARE(session.listedNames(), names("ab"));
    // Renamed rather than deleted, so that the original files can be checked at the end too.
    QVERIFY(QDir(session.tree.path()).rename(swapped, QStringLiteral("moved")));
    QVERIFY(QFile::link(outside.filePath(linkTarget), session.path(swapped)));
    session.list()->selectAll();
    session.boxes.answerWith({MessageButton::All});
    session.deleteFiles();

    // The system's text for ENOTDIR, which Linux gives when a link is opened with both O_DIRECTORY
    // and O_NOFOLLOW. It comes in both rows, so a link higher up the path is refused as well as
    // the direct parent.
    const QString reason = QStringLiteral("Not a directory");
    QCOMPARE(session.boxes.texts(), (QStringList{session.question("top/sub/a.txt"), session.refusal("top/sub/a.txt", reason), session.refusal("top/sub/b.txt", reason)}));
    QCOMPARE(QDir(outside.filePath(QStringLiteral("sub"))).entryList(QDir::Files), names("ab"));
    // When top was renamed its sub went with it, so the files are in moved/sub; when top/sub
    // itself was renamed they are in moved.
    const QString moved = session.path(swapped == QLatin1String("top") ? QStringLiteral("moved/sub") : QStringLiteral("moved"));
    QCOMPARE(QDir(moved).entryList(QDir::Files), names("ab"));
    QCOMPARE(session.listedNames(), names("ab"));
}

void ListCommandsTest::deleteAfterAllStopsAtEscOrClose_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Esc") << false;
    QTest::newRow("closing the window") << true;
}

// After All the window runs its events between files: the list shows what has gone, Find is
// off, and Esc or closing the window keeps the files not yet deleted.
void ListCommandsTest::deleteAfterAllStopsAtEscOrClose()
{
    QFETCH(bool, byClosing);
    Session session;
    // The key press and the closing need a window that is really on screen.
    session.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    session.list()->selectAll();
    session.boxes.answerWith({MessageButton::All});
    QStringList listedMeanwhile;
    bool findWasOff = false;
    // A timer of zero fires at the first chance the event loop gets. That chance comes inside
    // deleteFiles(), after the first file, which is why the list is expected to hold b to e at
    // that moment.
    QTimer::singleShot(0, session.window.get(), [&] {
        listedMeanwhile = session.listedNames();
        findWasOff = !session.control<QPushButton>("btnStartSearch")->isEnabled();
        if (byClosing)
            session.window->close();
        else
            QTest::keyClick(session.window.get(), Qt::Key_Escape);
    });
    session.deleteFiles();

    QCOMPARE(listedMeanwhile, names("bcde"));
    QVERIFY(findWasOff);
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    // Exactly one file is gone: the stop takes effect before the next file and does not bring back
    // the one deleted.
    QCOMPARE(session.filesOnDisk(), names("bcde"));
    QCOMPARE(session.listedNames(), names("bcde"));
    // The four files left are still selected, at their new rows 0 to 3.
    QCOMPARE(session.selectedRows(), (std::vector<int>{0, 1, 2, 3}));
    QVERIFY(session.control<QPushButton>("btnStartSearch")->isEnabled());
    QVERIFY(session.control<QPushButton>("btnDeleteFile")->isEnabled());
}

void ListCommandsTest::deleteNamesFilesByTheirBytes()
{
    Session session(0);
    const std::filesystem::path root = session.tree.path().toStdString();
    // Pairs that become one if names are handled carelessly: é as one byte and as UTF-8, a name
    // with a line end beside its first half, and two that differ in case alone. std::filesystem
    // writes them byte for byte, and the file system has to tell upper from lower case.
    for (const char* name : {"caf\xe9.txt", "caf\xc3\xa9.txt", "two\nlines.txt", "two", "Same.txt", "same.txt"})
        std::ofstream(root / name) << "needle\n";
    session.find();
    // Six rows show that no two names were merged and that none was split at its line end.
    QCOMPARE(session.list()->model()->rowCount(), 6);
    session.list()->selectAll();
    session.boxes.answerWith({MessageButton::All});
    session.deleteFiles();
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.listedNames(), QStringList{"<none>"});
    QVERIFY(std::filesystem::is_empty(root));
}

void ListCommandsTest::deletingEverythingLeavesThePlaceholder()
{
    Session session(1);
    QCOMPARE(session.control<QListWidget>("FileListBox1")->count(), 1);
    session.select({0}, 0);
    session.deleteFiles();
    // A single file is also the last one, so Cancel and All are not offered.
    QCOMPARE(session.boxes.shown.front().buttons, YesNo);
    QCOMPARE(session.listedNames(), QStringList{"<none>"});
    QVERIFY(!session.commandsVisible());
    QVERIFY(session.filesOnDisk().isEmpty());
    // The file list of the start directory no longer shows it.
    QCOMPARE(session.control<QListWidget>("FileListBox1")->count(), 0);
}

void ListCommandsTest::listKeepsTheUsualSelectionKeys()
{
    Session session;
    session.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    QListView* list = session.list();
    const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers) {
        // visualRect() is in the coordinates of the viewport, so the clicks go to the viewport and
        // not to the list. The window must be shown first for the rows to have a layout.
        const QRect where = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where.center());
    };
    clickRow(1, Qt::NoModifier);
    // Shift extends from the row clicked before, 1, to this one, so row 2 is included.
    clickRow(3, Qt::ShiftModifier);
    QCOMPARE(session.selectedRows(), (std::vector<int>{1, 2, 3}));
    // Ctrl toggles a single row, here taking row 2 out of the range.
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(session.selectedRows(), (std::vector<int>{1, 3}));
    // Editing is offered for one selected file only: it is off with two, and on again below with
    // one.
    QVERIFY(!session.control<QPushButton>("btnEdit")->isEnabled());
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(session.selectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    clickRow(0, Qt::NoModifier);
    QCOMPARE(session.selectedRows(), std::vector<int>{0});
    QVERIFY(session.control<QPushButton>("btnEdit")->isEnabled());
}

void ListCommandsTest::deleteToTrashAsksAndMovesOrKeeps_data()
{
    QTest::addColumn<bool>("trashCanBeMade");
    QTest::newRow("home trash") << true;
    QTest::newRow("no trash") << false;
}

// With DeleteToTrash on, the question names the Trash and the file goes into the home trash
// (XDG_DATA_HOME); where none can be made, the designed error box, and file and item stay.
void ListCommandsTest::deleteToTrashAsksAndMovesOrKeeps()
{
    QFETCH(bool, trashCanBeMade);
    QTemporaryDir data;
    if (!trashCanBeMade)
        writeTestFile(data.path(), QStringLiteral("Trash"), "in the way");
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    Session session(2);
    IniBatch trashOn;
    DeleteToTrashSetting::write(trashOn, true);
    // Written after the window has started, so the setting has to be read at the time of the
    // delete and not only at start.
    session.ini().write(trashOn);
    session.select({0}, 0);
    session.boxes.answerWith({MessageButton::Yes});
    session.deleteFiles();
    // Put back before the first comparison, as a failed one returns at once and would leave later
    // tests with a directory that no longer exists.
    qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(session.boxes.shown.at(0).text,
        QStringLiteral("Move file ") + session.path("a.txt") + QStringLiteral(" to the Trash?"));
    QCOMPARE(session.boxes.shown.at(0).buttons, YesNo);
    if (trashCanBeMade) {
        QCOMPARE(session.boxes.shown.size(), std::size_t(1));
        QCOMPARE(session.filesOnDisk(), names("b"));
        QCOMPARE(session.listedNames(), names("b"));
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/files/a.txt"))));
        // The desktop's Trash convention keeps a pair for each item: the file itself under files,
        // and a record of the same name with .trashinfo under info.
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/info/a.txt.trashinfo"))));
    } else {
        // The question comes first and the error second. A failed move must not turn into a
        // permanent delete, hence the file is still expected on disk and in the list.
        QCOMPARE(session.boxes.shown.size(), std::size_t(2));
        QCOMPARE(session.boxes.shown.at(1).text,
            session.refusal(QStringLiteral("a.txt"), QString::fromStdString(Trash::noTrash().message())));
        QCOMPARE(session.filesOnDisk(), names("ab"));
        QCOMPARE(session.listedNames(), names("ab"));
    }
}

QTEST_MAIN(ListCommandsTest)
#include "tst_listcommands.moc"
