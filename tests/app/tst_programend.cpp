#include "app/ProgramWindows.h"
#include "search/TfrmRummageW.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

enum class Ending { FileExit, Signal };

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

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void endings_data();
    void noEndsTheProgramAfterOneQuestion_data() { endings_data(); }
    void noEndsTheProgramAfterOneQuestion();
    void cancelKeepsBothWindows_data() { endings_data(); }
    void cancelKeepsBothWindows();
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

QTEST_MAIN(ProgramEndTest)
#include "tst_programend.moc"
