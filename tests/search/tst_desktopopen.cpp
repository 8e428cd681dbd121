/*
 * Checks what the desktop is asked to do when the user shows found files in their folder or opens
 * them. The test starts a private D-Bus session bus, plays the file manager on it and registers
 * itself as the handler for file URLs, so that requests are recorded instead of launching
 * programs. The first test has a file manager on the bus, the second has none and expects the
 * folders to go to the URL handler, and the third runs a real search and opens its results.
 */
#include "search/ContainingFolder.h"
#include "search/ResultListMenu.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowSession.h"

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

#include <fstream>
#include <memory>
#include <string>

namespace {

// What the file manager was asked to show, over D-Bus, as a file manager of the desktop would be.
class FileManagerService final : public QDBusVirtualObject {
public:
    QList<QStringList> shown;

    QString introspect(const QString&) const override { return {}; }
    // Takes any call named ShowItems, whatever its interface, and keeps its first argument, the
    // list of URLs. The empty reply answers a caller that waits for one; returning false leaves
    // other calls to Qt, which answers them with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        shown.append(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }
};

// Where the desktop's handler for file URLs would have been asked to open them.
class UrlHandler : public QObject {
    Q_OBJECT

public:
    QList<QByteArray> opened;
    // QDesktopServices calls this by name, so it must be invokable and take a QUrl. The encoded
    // form keeps a byte such as %E9, which is not valid UTF-8, visible in the comparison.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url.toEncoded()); }
};

} // namespace

class DesktopOpenTest : public QObject {
    Q_OBJECT

private slots:
    // A session bus of the test's own, before Qt first asks for one.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed: no session bus to test against");
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        // The daemon prints its address as one line once it listens. The address must be in the
        // environment before sessionBus() is first called, because Qt keeps that connection from
        // then on; trimmed() removes the line end.
        QVERIFY(bus.waitForReadyRead(10000));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        bus.kill();
        bus.waitForFinished();
    }
    void init() { handler.opened.clear(); }

    void fileManagerShowsTheFilesSelected()
    {
        QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file manager"));
        FileManagerService manager;
        QVERIFY(service.registerVirtualObject(QString::fromLatin1(ContainingFolder::ObjectPath), &manager));
        QVERIFY(service.registerService(QString::fromLatin1(ContainingFolder::Service)));

        ContainingFolder::show({"/srv/a b/one.txt", "/srv/caf\xe9/two.txt"});
        // The call arrives through the event loop, so the test waits for it. The space must come
        // as %20 and the lone byte E9 as %E9, not as a replacement character.
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown[0], (QStringList{"file:///srv/a%20b/one.txt", "file:///srv/caf%E9/two.txt"}));
        QVERIFY(handler.opened.isEmpty());

        // The name is given up here because the next test needs a bus without a file manager.
        service.unregisterService(QString::fromLatin1(ContainingFolder::Service));
        QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
    }

    void withoutFileManagerEachFolderOpensOnce()
    {
        ContainingFolder::show({"/srv/a b/one.txt", "/srv/a b/two.txt", "/top.txt"});
        // Three files lie in two folders, so two URLs are expected, in the order the folders first
        // appear; the folder of /top.txt is the root itself.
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
        // The search has ended when click() returns, so its results can be selected at once.
        session.control<QPushButton>("btnStartSearch")->click();
        session.control<QListView>("ListBox1")->selectAll();
        ResultListMenu* menu = session.window->findChild<ResultListMenu*>();
        menu->refresh();
        menu->openWithDefaultApplication();
        // The slash is exempt from encoding, so the root stays a path whatever other characters it
        // holds.
        const QByteArray folder = "file://" + QByteArray::fromStdString(root).toPercentEncoding("/");
        QCOMPARE(handler.opened, (QList<QByteArray>{folder + "/a.txt", folder + "/caf%E9.txt"}));
    }

private:
    QProcess bus;
    UrlHandler handler;
};

QTEST_MAIN(DesktopOpenTest)
#include "tst_desktopopen.moc"
