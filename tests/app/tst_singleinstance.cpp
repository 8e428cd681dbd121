#include "app/SingleInstance.h"
#include "engine/SettingsFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int SecondStartTimeoutMs = 10000;

bool isListening(const QString& serverName)
{
    QLocalSocket probe;
    probe.connectToServer(serverName);
    return probe.waitForConnected(100);
}

// A copy of the built program in a directory of its own, so its settings file and its instance
// server belong to this test and not to the user.
class ProgramCopy {
public:
    bool create()
    {
        if (!directory.isValid())
            return false;
        path = QDir(QFileInfo(directory.path()).canonicalFilePath()).filePath(QStringLiteral("rummagew"));
        if (!QFile::copy(QStringLiteral(RUMMAGEW_PATH), path))
            return false;
        const std::string settings = settingsFileFor(path.toStdString(), nullptr, nullptr);
        serverName = SingleInstance::serverNameFor(QString::fromStdString(settings));
        return true;
    }

    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory.path());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(path, {});
        return process;
    }

    QTemporaryDir directory;
    QString path;
    QString serverName;
};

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
        QVERIFY2(name.startsWith(QStringLiteral("rummagew-%1-").arg(getuid())), qPrintable(name));
        QCOMPARE(SingleInstance::serverNameFor(QStringLiteral("/opt/rummage/rummagew.INI")), name);
        QVERIFY(SingleInstance::serverNameFor(QStringLiteral("/opt/other/rummagew.INI")) != name);
    }

    void secondProgramEndsAndTheFirstKeepsRunning()
    {
        ProgramCopy program;
        QVERIFY(program.create());
        auto first = program.start();
        QVERIFY(first->waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return isListening(program.serverName); }, StartTimeoutMs));

        auto second = program.start();
        QVERIFY(second->waitForFinished(SecondStartTimeoutMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(isListening(program.serverName));

        // A crash leaves the socket behind; the next start must clear it and run as the first.
        crash(*first);
        auto next = program.start();
        QVERIFY(next->waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return isListening(program.serverName); }, StartTimeoutMs));
        QCOMPARE(next->state(), QProcess::Running);
        crash(*next);
        QLocalServer::removeServer(program.serverName);
        // A kill right after listening can beat the release of the start-up lock.
        QFile::remove(QDir::temp().filePath(program.serverName + QStringLiteral(".lock")));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
