/*
 * Checks that one program runs per user and settings file, first with several SingleInstance
 * objects in this process, then with real copies of the program. The order of the questions
 * matters: the object or process that asks first becomes the running one, and a later one with the
 * same settings file makes it emit activationRequested. The last test also covers a start after a
 * crash and clears away what its own kills leave behind.
 */
#include "app/SingleInstance.h"
#include "support/ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int SecondStartTimeoutMs = 10000;

// kill() sends SIGKILL, which leaves the program no chance to clean up. The wait makes sure that
// it is gone before the next step looks at its socket.
void crash(QProcess& process)
{
    process.kill();
    process.waitForFinished();
}

} // namespace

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
        // The request reaches `first` through the event loop of this same thread, so the count has
        // to be waited for.
        QTRY_COMPARE(activations.count(), 1);

        // Another settings file is another program as far as the rule goes.
        SingleInstance elsewhere(directory.filePath(QStringLiteral("other/rummagew.INI")));
        QVERIFY(elsewhere.serverName() != first.serverName());
        QVERIFY(!elsewhere.isAnotherInstanceRunning());
        QCOMPARE(activations.count(), 1);
    }

    void serverNameBelongsToTheUserAndTheSettingsFile()
    {
        const QString name = SingleInstance::serverNameFor(QStringLiteral("/opt/rummage/rummagew.INI"));
        // The user id in the name keeps two users with the same settings path apart.
        QVERIFY2(name.startsWith(QStringLiteral("rummagew-%1-").arg(getuid())), qPrintable(name));
        // Separate processes must arrive at the same name on their own, so it may depend on
        // nothing that changes from call to call.
        QCOMPARE(SingleInstance::serverNameFor(QStringLiteral("/opt/rummage/rummagew.INI")), name);
        QVERIFY(SingleInstance::serverNameFor(QStringLiteral("/opt/other/rummagew.INI")) != name);
    }

    void secondProgramEndsAndTheFirstKeepsRunning()
    {
        ProgramCopy program;
        QVERIFY(program.create());
        auto first = program.start();
        QVERIFY(first->waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, StartTimeoutMs));

        auto second = program.start();
        QVERIFY(second->waitForFinished(SecondStartTimeoutMs));
        // The second copy must end as a success, not an error, and the first must still be running
        // and listening after it.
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
        // No further start follows that would clear the socket of the killed program, so the test
        // removes it.
        QLocalServer::removeServer(program.serverName);
        // A kill right after listening can beat the release of the start-up lock.
        QFile::remove(QDir::temp().filePath(program.serverName + QStringLiteral(".lock")));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
