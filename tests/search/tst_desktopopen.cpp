/*
 * Checks how files and folders found by a search are handed to the desktop, with both receivers
 * replaced by recorders. A private D-Bus daemon stands in for the session bus; one test puts a
 * file manager on it, and the others run without one, so that folders fall back to being opened as
 * file URLs. Those URLs reach the shared UrlHandler, whose list is emptied before each test. On
 * top of this the tests check the question asked before many are opened and the error shown when
 * nothing opens.
 */
#include "search/ContainingFolder.h"
#include "search/ResultListMenu.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// What the file manager was asked to show, over D-Bus, as a file manager of the desktop would be.
class FileManagerService final : public QDBusVirtualObject {
public:
    // One entry for each ShowItems call, so its size tells one call with two files from two calls
    // with one.
    QList<QStringList> shown;

    // Calls are dispatched by hand in handleMessage, so no interface description is needed.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves the message unhandled, and Qt answers the caller with an error.
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        // The first argument is the list of URLs; value(0) gives an empty list rather than a
        // failure when it is absent.
        shown.append(message.arguments().value(0).toStringList());
        // The empty reply reports success; without it a caller waiting for an answer would run
        // into its timeout.
        connection.send(message.createReply());
        return true;
    }
};

// Where the desktop's handler for file URLs would have been asked to open them.
class UrlHandler : public QObject {
    Q_OBJECT

public:
    QList<QByteArray> opened;
    // Qt calls this by the name given to setUrlHandler, so it must stay invokable. The encoded
    // form is kept because a byte that is not UTF-8 shows in it as it was sent, such as %E9.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url.toEncoded()); }
};

enum class Command {
    Application,
    Folder
};

// A window that has found `count` files, each in a folder of its own, and selected them all.
struct SelectedFiles : WindowSession {
    // Must stay above root, which is initialised from it.
    TemporaryDirectory tree{"tst_desktopopen"};
    std::string root = tree.path().string();

    explicit SelectedFiles(int count)
    {
        // The folders are d0, d1 and so on, so count files also means count folders, and one
        // constructor serves both commands.
        for (int i = 0; i < count; ++i) {
            const std::filesystem::path folder = tree.path() / std::string("d").append(std::to_string(i));
            std::filesystem::create_directory(folder);
            std::ofstream(folder / "a.txt") << "needle\n";
        }
        // Written before start(), so that the window comes up with this directory.
        ini().writeString("StartLocation", "Directory", root);
        start();
        // The files lie one level below the start directory, and a search without subfolders would
        // miss them.
        control<QCheckBox>("chkIncludeSubdirs")->setChecked(true);
        find();
        list()->selectAll();
    }
    void run(Command command) const
    {
        ResultListMenu* menu = window->findChild<ResultListMenu*>();
        // The menu is never popped up here, so its state is brought up to date by hand after the
        // selection was made.
        menu->refresh();
        if (command == Command::Application)
            menu->openWithDefaultApplication();
        else
            menu->openContainingFolder();
    }
};

} // namespace

// Lets QTest columns and QFETCH carry the type. The macro specialises a Qt template and has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(MessageButton)

class DesktopOpenTest : public QObject {
    Q_OBJECT

private slots:
    // A session bus of the test's own, before Qt first asks for one.
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed: no session bus to test against");
        // With --nofork the daemon stays the direct child of this process, so that killing bus
        // really ends it. The address comes on its standard output.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        QVERIFY(bus.waitForReadyRead(10000));
        // Must come before the first sessionBus(), which connects once and keeps that connection.
        // trimmed() removes the line end after the address.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Waiting after the kill matters, as a QProcess should not be destroyed while its program
        // still runs.
        bus.kill();
        bus.waitForFinished();
    }
    // Qt runs this before each test function and each data row, so the counts of opened URLs start
    // from zero.
    void init() { handler.opened.clear(); }

    void fileManagerShowsTheFilesSelected()
    {
        // A connection of its own, separate from sessionBus(), makes the calls cross the bus as
        // they would to another program.
        QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file manager"));
        FileManagerService manager;
        QVERIFY(service.registerVirtualObject(QString::fromLatin1(ContainingFolder::ObjectPath), &manager));
        // The name is claimed after the object is in place, so whoever finds the service also
        // finds its object.
        QVERIFY(service.registerService(QString::fromLatin1(ContainingFolder::Service)));

        // The byte E9 alone is not UTF-8. It has to arrive as %E9, so the path must not pass
        // through a text decoding on its way.
        ContainingFolder::show({"/srv/a b/one.txt", "/srv/caf\xe9/two.txt"});
        // The fake service answers from this same event loop, so the check has to keep the loop
        // running while it waits.
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown[0], (QStringList{"file:///srv/a%20b/one.txt", "file:///srv/caf%E9/two.txt"}));
        QVERIFY(handler.opened.isEmpty());

        // The tests after this one count on there being no file manager on the bus.
        service.unregisterService(QString::fromLatin1(ContainingFolder::Service));
        QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
    }

    void withoutFileManagerEachFolderOpensOnce()
    {
        ContainingFolder::show({"/srv/a b/one.txt", "/srv/a b/two.txt", "/top.txt"});
        QTRY_COMPARE(handler.opened.size(), 2);
        QCOMPARE(handler.opened, (QList<QByteArray>{"file:///srv/a%20b", "file:///"}));
    }

    void openWithDefaultApplicationHandsEveryFileToTheDesktop()
    {
        TemporaryDirectory tree("tst_desktopopen");
        const std::string root = tree.path().string();
        for (const char* name : {"a.txt", "caf\xe9.txt"})
            std::ofstream(root + '/' + name) << "needle\n";
        WindowSession session;
        session.ini().writeString("StartLocation", "Directory", root);
        session.start();
        session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
        session.control<QPushButton>("btnStartSearch")->click();
        // Follows the click directly, so the test relies on the search having filled the list by
        // the time click() returns.
        session.control<QListView>("ListBox1")->selectAll();
        ResultListMenu* menu = session.window->findChild<ResultListMenu*>();
        menu->refresh();
        menu->openWithDefaultApplication();
        // The slash is exempt from the encoding, as it separates the folders of the URL.
        const QByteArray folder = "file://" + QByteArray::fromStdString(root).toPercentEncoding("/");
        QCOMPARE(handler.opened, (QList<QByteArray>{folder + "/a.txt", folder + "/caf%E9.txt"}));
    }

    void openingManyAsksFirst_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<MessageButton>("answer");
        QTest::addColumn<QString>("question"); // none: not asked
        QTest::addColumn<int>("opened");
        const QString files = QStringLiteral("Open 11 files, each with its default application?");
        const QString folders = QStringLiteral("Open 11 folders in the file manager?");
        // Ten is the most that opens unasked. The prepared answer is No, so if a question came
        // after all, nothing would open and the expected ten would be missed.
        QTest::newRow("ten files") << Command::Application << 10 << MessageButton::No << QString() << 10;
        QTest::newRow("eleven files, no") << Command::Application << 11 << MessageButton::No << files << 0;
        QTest::newRow("eleven files, yes") << Command::Application << 11 << MessageButton::Yes << files << 11;
        QTest::newRow("ten folders") << Command::Folder << 10 << MessageButton::No << QString() << 10;
        QTest::newRow("eleven folders, no") << Command::Folder << 11 << MessageButton::No << folders << 0;
        QTest::newRow("eleven folders, yes") << Command::Folder << 11 << MessageButton::Yes << folders << 11;
    }
    void openingManyAsksFirst()
    {
        QFETCH(Command, command);
        QFETCH(int, count);
        QFETCH(MessageButton, answer);
        QFETCH(QString, question);
        QFETCH(int, opened);
        SelectedFiles session(count);
        // Queued beforehand, because the box is answered while run() is still under way.
        session.boxes.answerWith({answer});
        session.run(command);
        if (question.isEmpty()) {
            QVERIFY(session.boxes.shown.empty());
        } else {
            // The list has exactly one entry: one question covers all the files, not one for each.
            QCOMPARE(session.boxes.texts(), QStringList{question});
            QCOMPARE(session.boxes.shown[0].kind, MessageKind::Confirmation);
            // No comes first: it is the default button.
            QCOMPARE(session.boxes.shown[0].buttons, (std::vector<MessageButton>{MessageButton::No, MessageButton::Yes}));
        }
        QTRY_COMPARE(handler.opened.size(), opened);
    }

    void nothingThatOpensSaysSo_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message"); // %1: the first file's folder
        QTest::newRow("a file") << Command::Application << 1 << QStringLiteral("No application could open the file \"%1/a.txt\".");
        // With several failures a single box gives the count and quotes only the first path.
        QTest::newRow("two files") << Command::Application << 2 << QStringLiteral("No application could open 2 of the 2 files, the first \"%1/a.txt\".");
        QTest::newRow("a folder") << Command::Folder << 1 << QStringLiteral("No application could open the folder \"%1\".");
    }
    void nothingThatOpensSaysSo()
    {
        QFETCH(Command, command);
        QFETCH(int, count);
        QFETCH(QString, message);
        SelectedFiles session(count);
        // A handler that cannot take the call, as when the desktop has nothing for the file.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "refuse");
        // UrlHandler has no method named "refuse", so Qt warns when it tries to call it. The test
        // fails if this warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
        session.run(command);
        QTRY_COMPARE(session.boxes.shown.size(), std::size_t(1));
        // Put back before the comparisons below, since a QCOMPARE that fails returns at once and
        // would leave the refusing handler to later tests.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
        QCOMPARE(session.boxes.shown[0].kind, MessageKind::Error);
        // %1 becomes the folder d0, so the file messages end in "/d0/a.txt" and the folder message
        // in "/d0".
        QCOMPARE(session.boxes.texts(), QStringList{message.arg(QString::fromStdString(session.root) + "/d0")});
    }

private:
    QProcess bus;
    // Registered with QDesktopServices as a bare pointer, so it has to live until cleanupTestCase
    // has unset it.
    UrlHandler handler;
};

QTEST_MAIN(DesktopOpenTest)
#include "tst_desktopopen.moc"
