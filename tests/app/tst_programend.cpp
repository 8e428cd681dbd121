#include "app/ProgramMessageBoxes.h"
#include "app/ProgramWindows.h"
#include "app/SessionEnd.h"
#include "search/TfrmRummageW.h"
#include "settings/IniFile.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

enum class Ending {
    FileExit,
    Signal
};
// When a box is up: the window's start shows the stored directory is missing, main() the given
// one, the end that the keys cannot be written.
enum class Moment {
    WindowBeingMade,
    BeforeTheLoop,
    AfterTheLoop
};

// The program's two windows as main() makes them, with a settings file and a file to edit in a
// directory of their own; the boxes are answered by a script.
struct Program {
    QTemporaryDir directory;
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    std::unique_ptr<ProgramWindows> windows;

    Program()
    {
        writeTestFile(directory.path(), QStringLiteral("edited.txt"), "as it was\n");
        windows = std::make_unique<ProgramWindows>(
            directory.filePath(QStringLiteral("rummagew.INI")).toStdString(), boxes, dialogs);
    }
    QString editedFile() const { return directory.filePath(QStringLiteral("edited.txt")); }
    QByteArray onDisk() const
    {
        QFile file(editedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void changeTheFileInTheViewer() const
    {
        windows->viewer().openListedFile(editedFile().toStdString(), QStringLiteral("it"), true);
        windows->viewer().editor().insertPlainText(QStringLiteral("changed "));
    }
    void end(Ending how) const
    {
        if (how == Ending::FileExit)
            windows->mainWindow().findChild<QAction*>(QStringLiteral("FileExit"))->trigger();
        else
            ::kill(::getpid(), SIGTERM);
    }
    // Runs the program from its start; what to do comes from timers and the boxes' script.
    // False when it had not ended after half a minute, so that a program that outlives its
    // windows fails the test instead of hanging it.
    bool run(std::function<void()> first) const
    {
        bool ended = true;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&ended] {
            ended = false;
            QCoreApplication::exit(1);
        });
        watchdog.start(30000);
        QTimer::singleShot(0, &windows->mainWindow(), std::move(first));
        windows->exec();
        return ended;
    }
    bool bothWindowsShown() const { return windows->mainWindow().isVisible() && windows->viewer().isVisible(); }
};

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Moment)

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void endings_data();
    void noEndsTheProgramAfterOneQuestion_data() { endings_data(); }
    void noEndsTheProgramAfterOneQuestion();
    void cancelKeepsBothWindows_data() { endings_data(); }
    void cancelKeepsBothWindows();
    void signalDuringABoxEnds_data();
    void signalDuringABoxEnds();
    void boxOpenWhenTheProgramEndsAnswersAsClosed();
};

void ProgramEndTest::endings_data()
{
    QTest::addColumn<Ending>("how");
    QTest::newRow("File, Exit") << Ending::FileExit;
    QTest::newRow("SIGTERM") << Ending::Signal;
}

// The loop returns: nothing outlives the main window, although the viewer still holds the text.
void ProgramEndTest::noEndsTheProgramAfterOneQuestion()
{
    QFETCH(Ending, how);
    Program program;
    program.boxes.answerWith({MessageButton::No});
    QVERIFY(program.run([&] {
        program.changeTheFileInTheViewer();
        program.end(how);
    }));
    QCOMPARE(program.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(program.boxes.shown[0].kind), int(MessageKind::Warning));
    QVERIFY(!program.windows->mainWindow().isVisible());
    QCOMPARE(program.onDisk(), QByteArray("as it was\n"));
}

void ProgramEndTest::cancelKeepsBothWindows()
{
    QFETCH(Ending, how);
    Program program;
    bool keptAfterCancel = false;
    program.boxes.answerWith({MessageButton::Cancel});
    program.boxes.whileShown = [&] {
        if (program.boxes.shown.size() != 1)
            return;
        // Once the answer is in, try again and say No.
        QTimer::singleShot(0, &program.windows->mainWindow(), [&] {
            keptAfterCancel = program.bothWindowsShown() && program.windows->viewer().editor().isModified();
            program.boxes.answerWith({MessageButton::No});
            program.end(how);
        });
    };
    QVERIFY(program.run([&] {
        program.changeTheFileInTheViewer();
        program.end(how);
    }));
    QVERIFY(keptAfterCancel);
    QCOMPARE(program.boxes.shown.size(), std::size_t(2));
    QCOMPARE(program.onDisk(), QByteArray("as it was\n"));
}

void ProgramEndTest::signalDuringABoxEnds_data()
{
    QTest::addColumn<Moment>("when");
    QTest::addColumn<QString>("said");
    const QString missing = QStringLiteral("Couldn't change to directory: %1/missing");
    QTest::newRow("while the window is made") << Moment::WindowBeingMade << missing;
    QTest::newRow("before the loop") << Moment::BeforeTheLoop << missing;
    QTest::newRow("after the loop") << Moment::AfterTheLoop << QStringLiteral("Unable to write to %1/rummagew.INI");
}

// The box closes and the program ends: no window appears, and the keys are written as at File,
// Exit where they can be.
void ProgramEndTest::signalDuringABoxEnds()
{
    QFETCH(Moment, when);
    QFETCH(QString, said);
    // An end before the loop leaves Qt refusing every later loop, as is right in the program;
    // the application's own loop, once run, lets the next row start as a new process would.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    SessionEnd::holdEndingSignals(); // as main() does
    QTemporaryDir directory;
    const QString iniFile = directory.filePath(QStringLiteral("rummagew.INI"));
    const std::string missing = directory.filePath(QStringLiteral("missing")).toStdString();
    if (when == Moment::WindowBeingMade)
        IniFile(iniFile.toStdString()).writeString("StartLocation", "Directory", missing);
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    bool boxEndedBySignal = false;
    boxes.whileShown = [&] {
        // To this thread: in the program every thread holds the signal as this one does.
        std::raise(SIGTERM);
        // A modal box's own loop: it ends when the program does.
        QEventLoop modal;
        QTimer::singleShot(10000, &modal, [&modal] { modal.exit(1); });
        boxEndedBySignal = modal.exec() == 0;
    };
    auto windows = std::make_unique<ProgramWindows>(iniFile.toStdString(), boxes, dialogs);
    if (when == Moment::BeforeTheLoop)
        windows->mainWindow().showStartDirectory(missing);
    if (when == Moment::AfterTheLoop) {
        QVERIFY(QDir().mkdir(iniFile)); // the keys cannot be written
        QTimer::singleShot(0, &windows->mainWindow(), [&windows] { windows->mainWindow().FileExitClick(); });
    }
    bool loopEndedAlone = true;
    QTimer::singleShot(10000, [&loopEndedAlone] {
        loopEndedAlone = false;
        QCoreApplication::exit(1);
    });
    windows->exec();
    QVERIFY(loopEndedAlone);
    QVERIFY(!windows->mainWindow().isVisible());
    windows.reset();

    QCOMPARE(boxes.texts(), QStringList{said.arg(directory.path())});
    QVERIFY(boxEndedBySignal);
    if (when != Moment::AfterTheLoop)
        QVERIFY(IniFile(iniFile.toStdString()).read().readString("MainWindowPosition", "Top", "absent") != "absent");
}

// Whatever was clicked, nobody read the box: it is answered as closed without a choice.
void ProgramEndTest::boxOpenWhenTheProgramEndsAnswersAsClosed()
{
    ScriptedMessageBoxes screen;
    ProgramMessageBoxes boxes(screen);
    screen.answerWith({MessageButton::Yes});
    screen.whileShown = [&boxes] { boxes.sayOnStandardError(); };
    QCOMPARE(int(boxes.ask(nullptr, MessageKind::Confirmation, QStringLiteral("Go on?"), {MessageButton::Yes, MessageButton::No})),
        int(MessageButton::No));
    QCOMPARE(screen.shown.size(), std::size_t(1));
}

QTEST_MAIN(ProgramEndTest)
#include "tst_programend.moc"
