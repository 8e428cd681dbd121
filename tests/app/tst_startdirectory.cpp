/*
 * Follows a start directory from the command line to the window and on to the settings file. The
 * argument table calls the parser alone; the tests after it run the program as a process, and the
 * last one drives a window inside this process. The directory a window ends up with is read from
 * StartLocation, Directory in the settings file, which is saved at the end, so those tests must
 * end the program or session before they look. One test turns this around: this process plays the
 * running program and a real later start hands its directory over.
 */
#include "app/WindowArguments.h"
#include "settings/IniFile.h"
#include "support/ProgramCopy.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowSession.h"

#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

#include <csignal>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int EndTimeoutMs = 10000;

using Action = WindowArguments::Action;

// Runs the parser as main() would, with the program name first. The working directory is fixed at
// /home/user/work, which is what relative arguments in the table are joined to.
WindowArguments parsed(const QStringList& given)
{
    std::vector<std::string> texts{"rummagew"};
    for (const QString& argument : given)
        texts.push_back(argument.toStdString());
    // The pointers are taken only when texts is complete: a push_back that makes the vector grow
    // moves the strings, and a pointer from c_str() taken before that could dangle.
    std::vector<const char*> argv;
    for (const std::string& text : texts)
        argv.push_back(text.c_str());
    return WindowArguments::parse(static_cast<int>(argv.size()), argv.data(), "/home/user/work");
}

// Ends the program as a logout does (it saves as File, Exit) and reads the directory it kept.
QString storedDirectoryAtEnd(QProcess& program, const ProgramCopy& copy)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The text returned on a timeout is no path, so the comparison in the caller fails and shows
    // the reason.
    if (!program.waitForFinished(EndTimeoutMs))
        return QStringLiteral("(still running)");
    return QString::fromStdString(IniFile(copy.settingsFile.toStdString()).read().readPath("StartLocation", "Directory", ""));
}

} // namespace

Q_DECLARE_METATYPE(WindowArguments::Action)

class StartDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void argumentsAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("directory");
        QTest::newRow("none") << QStringList{} << Action::Run << QString();
        // The argument is joined to the working directory and then tidied:
        // /home/user/work/src/../docs/ loses src/.. and the last slash.
        QTest::newRow("relative") << QStringList{"src/../docs/"} << Action::Run << "/home/user/work/docs";
        QTest::newRow("absolute") << QStringList{"/srv//data/."} << Action::Run << "/srv/data";
        QTest::newRow("root") << QStringList{"/"} << Action::Run << "/";
        // After -- a leading dash no longer makes an option, so -notes is a directory name.
        QTest::newRow("dash after --") << QStringList{"--", "-notes"} << Action::Run << "/home/user/work/-notes";
        QTest::newRow("help") << QStringList{"some/dir", "--help"} << Action::Help << QString();
        QTest::newRow("version") << QStringList{"-V"} << Action::Version << QString();
        QTest::newRow("help over the rest") << QStringList{"-platform", "xcb", "--help"} << Action::Help << QString();
        QTest::newRow("unknown option") << QStringList{"--verbose"} << Action::Error << QString();
        QTest::newRow("two directories") << QStringList{"a", "b"} << Action::Error << QString();
        QTest::newRow("line feed") << QStringList{"a\nb"} << Action::Error << QString();
    }
    void argumentsAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, directory);
        const WindowArguments result = parsed(arguments);
        QCOMPARE(result.action, action);
        QCOMPARE(QString::fromStdString(result.directory), directory);
        QCOMPARE(result.error.empty(), action != Action::Error);
    }

    void helpAndVersionAnswerOnStandardOutput_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("help") << "--help"
                              << "Usage: rummagew [OPTION] [DIRECTORY]";
        QTest::newRow("version") << "--version"
                                 << "rummagew 3.0";
    }
    void helpAndVersionAnswerOnStandardOutput()
    {
        QFETCH(QString, option);
        QFETCH(QString, firstLine);
        ProgramCopy copy;
        QVERIFY(copy.create());
        auto program = copy.start(QProcess::SeparateChannels, {option});
        QVERIFY(program->waitForFinished(EndTimeoutMs));
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program->readAllStandardOutput()).section('\n', 0, 0), firstLine);
        QVERIFY(program->readAllStandardError().isEmpty());
    }

    // The argument wins over the stored directory; Qt's own options still reach Qt.
    void directoryArgumentIsShown()
    {
        QTemporaryDir trees;
        QVERIFY(QDir(trees.path()).mkpath(QStringLiteral("stored")));
        QVERIFY(QDir(trees.path()).mkpath(QStringLiteral("given dir")));
        const QString root = QDir(trees.path()).canonicalPath();
        ProgramCopy copy;
        QVERIFY(copy.create());
        IniFile(copy.settingsFile.toStdString()).writeString("StartLocation", "Directory", (root + "/stored").toStdString());
        auto program = copy.start(QProcess::ForwardedChannels,
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("given dir")}, root);
        QVERIFY(QTest::qWaitFor([&] { return copy.isListening(); }, StartTimeoutMs));
        QCOMPARE(storedDirectoryAtEnd(*program, copy), root + "/given dir");
    }

    // A later start hands its directory, by its bytes and made absolute, to the running copy.
    void laterStartHandsItsDirectoryOver()
    {
        const TemporaryDirectory trees("tst_startdirectory");
        const QString root = QDir(QString::fromStdString(trees.path().string())).canonicalPath();
        const QByteArray name("caf\xe9 dir");
        QVERIFY(QDir().mkpath(QFile::decodeName(QFile::encodeName(root) + '/' + name)));
        ProgramCopy copy;
        QVERIFY(copy.create());
        // This object stands in for the running copy. It gets the same settings file as the
        // process started below, since the server name depends on that file.
        SingleInstance running(copy.settingsFile);
        QVERIFY(!running.isAnotherInstanceRunning());
        QSignalSpy directories(&running, &SingleInstance::directoryRequested);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);

        // Through a shell, since a QProcess argument cannot carry a name that is not UTF-8.
        QProcess later;
        // Starting from the system environment keeps DISPLAY and WAYLAND_DISPLAY the same in both
        // processes; they are part of the server name too, and a difference would make the later
        // start an instance of its own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        later.setProcessEnvironment(environment);
        later.setWorkingDirectory(root);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        // The shell takes copy.path as $0. printf turns the octal escape \351 into the byte 0xE9
        // (3*64 + 5*8 + 1 = 233), and exec replaces the shell, so the exit code checked below is
        // the program's own.
        later.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'caf\\351 dir')\""), copy.path});
        QVERIFY(later.waitForFinished(EndTimeoutMs));
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE(activations.count(), 1);
        QCOMPARE(directories.count(), 1);
        QCOMPARE(directories.at(0).at(0).toByteArray(), QFile::encodeName(root) + '/' + name);
    }

    // What the running window does with a directory handed over: shows it when idle, says so
    // when it is missing, and keeps it while a search runs, for when the search ends.
    void handedOverDirectoryInTheWindow_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("duringSearch");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        QTest::newRow("idle") << "given" << false << "given" << QString();
        QTest::newRow("missing") << "missing" << false << "stored"
                                 << "Couldn't change to directory: %1/missing";
        QTest::newRow("during a search") << "given" << true << "given" << QString();
        QTest::newRow("missing, during a search") << "missing" << true << "stored"
                                                  << "Couldn't change to directory: %1/missing";
    }
    void handedOverDirectoryInTheWindow()
    {
        QFETCH(QString, given);
        QFETCH(bool, duringSearch);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QTemporaryDir trees;
        const QString root = QDir(trees.path()).canonicalPath();
        QVERIFY(QDir(root).mkpath(QStringLiteral("stored")));
        QVERIFY(QDir(root).mkpath(QStringLiteral("given")));
        QFile big(root + QStringLiteral("/stored/big.bin"));
        // 1 << 34 is 16 GiB; the file has to be big enough for the search to be still under way
        // when the timer below fires.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 34)); // holes, long to read
        big.close();
        WindowSession session;
        session.ini().writeString("StartLocation", "Directory", (root + "/stored").toStdString());
        session.start();
        const std::string handedOver = (root + '/' + given).toStdString();
        if (duringSearch) {
            // An interval of 0 fires on each pass through the event loop. The timer is local to
            // this block, so the test counts on the click at its end to process events until the
            // search is over.
            QTimer whileSearching;
            whileSearching.setInterval(0);
            connect(&whileSearching, &QTimer::timeout, [&] {
                if (!session.window->isSearching())
                    return;
                // Stopped first, so that events processed inside the next two calls cannot bring
                // this function in again and hand the directory over twice.
                whileSearching.stop();
                session.window->showStartDirectory(handedOver);
                session.window->btnStartSearchClick(); // Cancel
            });
            whileSearching.start();
            session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
            session.window->btnStartSearchClick();
        } else {
            session.window->showStartDirectory(handedOver);
        }
        // arg() puts root in place of %1; a row with no error expects no box at all.
        QCOMPARE(session.boxes.texts(), error.isEmpty() ? QStringList() : QStringList{error.arg(root)});
        session.stop();
        // For a missing directory, shown is "stored": the failed change must leave the old
        // directory in place.
        QCOMPARE(QString::fromStdString(session.ini().read().readPath("StartLocation", "Directory", "")), root + '/' + shown);
    }
};

QTEST_MAIN(StartDirectoryTest)
#include "tst_startdirectory.moc"
