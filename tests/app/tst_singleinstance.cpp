/*
 * Checks the rule that one settings file on one display has one running program, and that a later
 * start passes its wish on to the running one and ends. Several tests hold two SingleInstance
 * objects in this process: the first object's isAnotherInstanceRunning() returns false and makes
 * it the one that later starts find, and the second object's call returns true and reaches the
 * first as a signal. Tables cover the comparison of displays and the text of a request. The last
 * test does it with real processes, including one that is killed.
 */
#include "app/ProgramWindows.h"
#include "app/SingleInstance.h"
#include "app/UserOnlySockets.h"
#include "support/ProgramCopy.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int SecondStartTimeoutMs = 10000;

// kill() sends SIGKILL on Unix, which no handler can catch, so the process gets no chance to
// remove its socket. The wait lets it be gone before the caller goes on.
void crash(QProcess& process)
{
    process.kill();
    process.waitForFinished();
}

// Sets $DISPLAY and $WAYLAND_DISPLAY for as long as it lives.
class Displays {
public:
    // The two members below are initialised before this body runs, so they hold the values from
    // before set() changes anything.
    Displays(const QByteArray& x11, const QByteArray& wayland) { set(x11, wayland); }
    ~Displays() { set(x11Before, waylandBefore); }
    Displays(const Displays&) = delete;
    Displays& operator=(const Displays&) = delete;

private:
    // An empty value removes the variable, so a variable that was set but empty before comes back
    // unset.
    static void set(const QByteArray& x11, const QByteArray& wayland)
    {
        x11.isEmpty() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", x11);
        wayland.isEmpty() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", wayland);
    }
    const QByteArray x11Before = qgetenv("DISPLAY");
    const QByteArray waylandBefore = qgetenv("WAYLAND_DISPLAY");
};

} // namespace

Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void laterStartAsksTheRunningOneToComeForward()
    {
        QTemporaryDir directory;
        const QString settings = directory.filePath(QStringLiteral("rummagew.INI"));
        SingleInstance first(settings);
        QVERIFY(!first.isAnotherInstanceRunning());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        SingleInstance second(settings);
        QVERIFY(second.isAnotherInstanceRunning());
        // The first object lives in this same thread and hears the request only when events are
        // processed, which QTRY_COMPARE does while it waits.
        QTRY_COMPARE(activations.count(), 1);

        // Another settings file is another program as far as the rule goes.
        SingleInstance elsewhere(directory.filePath(QStringLiteral("other/rummagew.INI")));
        QVERIFY(elsewhere.serverName() != first.serverName());
        QVERIFY(!elsewhere.isAnotherInstanceRunning());
        QCOMPARE(activations.count(), 1);
    }

    void displays_data()
    {
        QTest::addColumn<QByteArray>("firstX11");
        QTest::addColumn<QByteArray>("firstWayland");
        QTest::addColumn<QByteArray>("laterX11");
        QTest::addColumn<QByteArray>("laterWayland");
        QTest::addColumn<bool>("sameInstance");
        QTest::newRow("same X display") << QByteArray(":81") << QByteArray() << QByteArray(":81") << QByteArray() << true;
        // The part after the dot is the screen: :81.1 is screen 1 of display :81, so both starts
        // get the same server name.
        QTest::newRow("another screen of it") << QByteArray(":81") << QByteArray() << QByteArray(":81.1") << QByteArray() << true;
        QTest::newRow("another X display") << QByteArray(":81") << QByteArray() << QByteArray(":87") << QByteArray() << false;
        QTest::newRow("another host's") << QByteArray("here:81") << QByteArray() << QByteArray("there:81") << QByteArray() << false;
        // The X display is :0 in both, so the Wayland display alone is enough to tell two
        // instances apart.
        QTest::newRow("another Wayland display") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland-1") << false;
        QTest::newRow("none and one") << QByteArray() << QByteArray() << QByteArray(":81") << QByteArray() << false;
    }
    // A start on another display is another instance: the window it asks for is to appear there.
    void displays()
    {
        QFETCH(QByteArray, firstX11);
        QFETCH(QByteArray, firstWayland);
        QFETCH(QByteArray, laterX11);
        QFETCH(QByteArray, laterWayland);
        QFETCH(bool, sameInstance);
        QTemporaryDir directory;
        const QString settings = directory.filePath(QStringLiteral("rummagew.INI"));
        std::optional<Displays> displays;
        displays.emplace(firstX11, firstWayland);
        SingleInstance first(settings);
        QVERIFY(!first.isAnotherInstanceRunning());
        // emplace() destroys the old Displays first, which puts the original environment back, and
        // only then builds the new one. The new object therefore saves the original values and not
        // those of the first start.
        displays.emplace(laterX11, laterWayland);
        SingleInstance later(settings);
        QCOMPARE(later.serverName() == first.serverName(), sameInstance);
        QCOMPARE(later.isAnotherInstanceRunning(), sameInstance);
    }

    // The socket sits in a folder nobody else can enter; its name stands for the settings file
    // and the display.
    void serverNameIsPrivateToTheUser()
    {
        const QString settings = QStringLiteral("/opt/rummage/rummagew.INI");
        const QString name = SingleInstance::serverNameFor(settings);
        QVERIFY(!name.isEmpty());
        QVERIFY2(UserOnlySockets::isPrivateFolder(QFile::encodeName(QFileInfo(name).path()).toStdString(), ::getuid()), qPrintable(name));
        QCOMPARE(SingleInstance::serverNameFor(settings), name);
        const QString display = SingleInstance::displayOf(":81", nullptr);
        QCOMPARE(SingleInstance::socketNameFor(settings, display), SingleInstance::socketNameFor(settings, display));
        QVERIFY(SingleInstance::socketNameFor(QStringLiteral("/opt/other/rummagew.INI"), display) != SingleInstance::socketNameFor(settings, display));
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<std::optional<QByteArray>>("directory");
        // Builds the request for a path: /a becomes "directory L2E=", a line feed, "activate" and
        // a line feed. Base64 lets a path with any byte, a line feed too, travel on one line.
        const auto directory = [](const QByteArray& path) { return "directory " + path.toBase64() + "\nactivate\n"; };
        // An empty array means a valid request that names no directory; an optional without a
        // value means the request is refused.
        QTest::newRow("activate") << QByteArray("activate\n") << std::optional<QByteArray>(QByteArray());
        QTest::newRow("directory") << directory("/srv/caf\xe9 dir") << std::optional<QByteArray>("/srv/caf\xe9 dir");
        QTest::newRow("bad base64") << QByteArray("directory !?*\nactivate\n") << std::optional<QByteArray>();
        // The replacement puts a second request in place of the first activate line, so the lines
        // are directory L2E=, directory L2I= and activate, with one more line feed at the end.
        QTest::newRow("two directory lines") << QByteArray(directory("/a").replace("\nactivate", "\n" + directory("/b")))
                                             << std::optional<QByteArray>();
        QTest::newRow("line feed in the path") << directory("/a\nb") << std::optional<QByteArray>();
        // The length is given because the constructor would otherwise stop at the NUL and keep
        // just /a.
        QTest::newRow("NUL in the path") << directory(QByteArray("/a\0b", 4)) << std::optional<QByteArray>();
        QTest::newRow("relative path") << directory("a") << std::optional<QByteArray>();
        QTest::newRow("empty path") << directory("") << std::optional<QByteArray>();
        // L2E= is /a in Base64, so the directory line is good and only the missing activate line
        // can be the reason for the refusal.
        QTest::newRow("no activate line") << QByteArray("directory L2E=\n") << std::optional<QByteArray>();
        QTest::newRow("something else") << QByteArray("quit\nactivate\n") << std::optional<QByteArray>();
    }
    // Only what this program sends is acted on; anything else would put garbage in a box.
    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(std::optional<QByteArray>, directory);
        QCOMPARE(SingleInstance::requestedDirectory(request), directory);
    }

    void handedOverPathThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("missing") << "missing";
        QTest::newRow("file") << "file.txt";
    }
    // The running window says in a box that it cannot open what a later start handed over; the
    // box's own event loop runs meanwhile, as a modal box's does, and the window goes on.
    void handedOverPathThatCannotBeOpened()
    {
        QFETCH(QString, given);
        QTemporaryDir directory;
        const QString root = QDir(directory.path()).canonicalPath();
        writeTestFile(root, QStringLiteral("file.txt"), "text\n");
        const QString settings = root + QStringLiteral("/rummagew.INI");
        ScriptedMessageBoxes boxes;
        ScriptedViewerDialogs dialogs;
        ProgramWindows program(settings.toStdString(), boxes, dialogs);
        SingleInstance running(settings);
        QVERIFY(!running.isAnotherInstanceRunning());
        program.answerLaterStarts(running);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);
        bool socketGoneWhileShown = false;
        // Waits, while the box is up, for the later start's connection to go from among the
        // children of running. The flag starts as false, so the check at the end also catches a
        // box that never came or a wait that ran out.
        boxes.whileShown = [&] {
            socketGoneWhileShown = QTest::qWaitFor([&] { return running.findChildren<QLocalSocket*>().isEmpty(); }, SecondStartTimeoutMs);
        };

        SingleInstance later(settings);
        QVERIFY(later.isAnotherInstanceRunning((root + QLatin1Char('/') + given).toStdString()));
        QTRY_COMPARE(activations.count(), 1);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Couldn't change to directory: ") + root + QLatin1Char('/') + given});
        QVERIFY(socketGoneWhileShown);
    }

    void secondProgramEndsAndTheFirstKeepsRunning()
    {
        ProgramCopy program;
        QVERIFY(program.create());
        auto first = program.start();
        QVERIFY(first->waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, StartTimeoutMs));

        auto second = program.start();
        // The second process has to end by itself, and with code 0: handing over to the running
        // one counts as success.
        QVERIFY(second->waitForFinished(SecondStartTimeoutMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(program.isListening());

        // A crash leaves the socket behind; the next start must clear it and run as the first.
        crash(*first);
        auto next = program.start();
        QVERIFY(next->waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, StartTimeoutMs));
        QCOMPARE(next->state(), QProcess::Running);
        crash(*next);
        QLocalServer::removeServer(program.serverName);
        // A kill right after listening can beat the release of the start-up lock.
        QFile::remove(program.serverName + QStringLiteral(".lock"));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
