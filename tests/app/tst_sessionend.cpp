#include "engine/IniFile.h"
#include "support/ProgramCopy.h"

#include <QtTest>

#include <csignal>

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void endingSignalSavesLikeFileExit_data();
    void endingSignalSavesLikeFileExit();
};

void SessionEndTest::endingSignalSavesLikeFileExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void SessionEndTest::endingSignalSavesLikeFileExit()
{
    QFETCH(int, signal);
    ProgramCopy program;
    QVERIFY(program.create());
    IniFile(program.settingsFile.toStdString()).writeString("Search", "Text", "kept text");
    auto running = program.start();
    QVERIFY(running->waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, 20000));

    QCOMPARE(::kill(static_cast<pid_t>(running->processId()), signal), 0);
    QVERIFY(running->waitForFinished(10000));
    QCOMPARE(running->exitStatus(), QProcess::NormalExit);
    QCOMPARE(running->exitCode(), 0);
    // Only the exit writes the window's keys.
    const IniFile ini(program.settingsFile.toStdString());
    QCOMPARE(ini.readString("Search", "Text", ""), std::string("kept text"));
    QVERIFY(ini.readString("MainWindowPosition", "Top", "absent") != "absent");
    QVERIFY(ini.readString("Options", "ShowHints", "absent") != "absent");
}

QTEST_MAIN(SessionEndTest)
#include "tst_sessionend.moc"
