/*
 * Starts a real copy of the program in its own process, sends it a signal and checks that it ends
 * in good order. One test gives it a settings file it can write and reads that back after SIGTERM
 * or SIGHUP; the other makes the file unwritable while the program runs and looks for the
 * complaint on standard error. Qt Test runs a test once for each row its _data slot adds. Both
 * tests wait until the copy listens before they signal or spoil anything.
 */
#include "settings/IniFile.h"
#include "support/ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/stat.h>

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void endingSignalSavesLikeFileExit_data();
    void endingSignalSavesLikeFileExit();
    void signalWithAnUnwritableFileSaysSoAndEnds_data();
    void signalWithAnUnwritableFileSaysSoAndEnds();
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
    // A signal that comes before the program has its handler in place would kill it outright, and
    // exitStatus() would then be CrashExit instead of NormalExit.
    QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, 20000));

    QCOMPARE(::kill(static_cast<pid_t>(running->processId()), signal), 0);
    QVERIFY(running->waitForFinished(10000));
    QCOMPARE(running->exitStatus(), QProcess::NormalExit);
    QCOMPARE(running->exitCode(), 0);
    // Only the exit writes the window's keys.
    const IniFile ini(program.settingsFile.toStdString());
    QCOMPARE(ini.read().readString("Search", "Text", ""), std::string("kept text"));
    QVERIFY(ini.read().readString("MainWindowPosition", "Top", "absent") != "absent");
    QVERIFY(ini.read().readString("Options", "ShowHints", "absent") != "absent");
}

using SettingsSpoiler = std::function<bool(const QString& settingsFile)>;
Q_DECLARE_METATYPE(SettingsSpoiler)

void SessionEndTest::signalWithAnUnwritableFileSaysSoAndEnds_data()
{
    QTest::addColumn<SettingsSpoiler>("spoil");
    QTest::newRow("read-only file") << SettingsSpoiler([](const QString& file) {
        return QFile(file).open(QIODevice::WriteOnly) && ::chmod(QFile::encodeName(file).constData(), 0444) == 0;
    });
    // The target is relative to the link's own folder, and the folder missing is not there, so
    // writing through the link cannot create the file either.
    QTest::newRow("dangling link") << SettingsSpoiler([](const QString& file) {
        return QFile::link(QStringLiteral("missing/rummagew.INI"), file);
    });
    QTest::newRow("loop of links") << SettingsSpoiler([](const QString& file) {
        return QFile::link(file + QStringLiteral(".other"), file) && QFile::link(file, file + QStringLiteral(".other"));
    });
    QTest::newRow("folder") << SettingsSpoiler([](const QString& file) { return QDir().mkdir(file); });
    // Opening a FIFO for writing blocks while nobody reads it, so a plain open on saving would
    // hang; the time limit on waitForFinished() turns that into a failure.
    QTest::newRow("FIFO") << SettingsSpoiler([](const QString& file) {
        return ::mkfifo(QFile::encodeName(file).constData(), 0644) == 0;
    });
}

// Nobody may be there to click OK when a signal ends the session: the program says on standard
// error what it could not write, and ends.
void SessionEndTest::signalWithAnUnwritableFileSaysSoAndEnds()
{
    QFETCH(SettingsSpoiler, spoil);
    ProgramCopy program;
    QVERIFY(program.create());
    auto running = program.start(QProcess::ForwardedOutputChannel);
    QVERIFY(running->waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return program.isListening(); }, 20000));
    // This comes after the start, and the link, folder and FIFO rows need the name to be free
    // still: link, mkdir and mkfifo fail when something is already there.
    QVERIFY(spoil(program.settingsFile));

    QCOMPARE(::kill(static_cast<pid_t>(running->processId()), SIGTERM), 0);
    QVERIFY(running->waitForFinished(20000));
    QCOMPARE(running->exitStatus(), QProcess::NormalExit);
    QCOMPARE(running->exitCode(), 0);
    const QString said = QString::fromLocal8Bit(running->readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("rummagew: Unable to write to ") + program.settingsFile + QLatin1Char('\n')),
        qPrintable(said));
}

QTEST_MAIN(SessionEndTest)
#include "tst_sessionend.moc"
