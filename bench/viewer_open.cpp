// Times the viewer on a large file beside a plain QPlainTextEdit doing the same, in one run:
// opening a 50 MB file of 750,000 lines until it is shown and until every line is in (and a 50 MB
// UTF-16 file of half as many), scrolling
// to its end, finding a text on its last line, opening a file of one 1 MB line, and a key typed
// into that line until the editor has painted it. With --megabytes, the viewer alone on a file of
// that size: shown, a key typed while it loads, every line in, the longest time the window did
// not turn its event loop meanwhile, the peak memory, the first key after the load, Find of the
// text on its last line, a save under another name, and an open on that text until shown and
// until selected; then a file of three fifths of that size whose lines end LF, CRLF and CR in
// turn (a block a line): every line in, the first key after the load and the memory it takes,
// and the memory left once the viewer is closed.
//
//   QT_QPA_PLATFORM=offscreen viewer_open [--runs N] [--megabytes N]
//
// Prints one line per figure: the mean and the fastest of N runs in milliseconds (megabytes for
// the memory).

#include "ViewerBench.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"
#include "viewer/ViewerDialogs.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const QString Needle = QStringLiteral("qZx7needle");

void writeLargeFile(const QString& path, int lines = 750000)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "theta", "kappa"};
    QByteArray line;
    unsigned seed = 1;
    for (int i = 0; i < lines; ++i) {
        line.clear();
        while (line.size() < 66) {
            seed = seed * 1103515245 + 12345;
            line.append(words[(seed >> 16) % 8]).append(' ');
        }
        line.truncate(66);
        if (i == lines - 1)
            line = "the last line holds " + Needle.toLatin1() + " here";
        file.write(line.append('\n'));
    }
}

// The same lines in UTF-16 LE with its mark, 50 MB of bytes: half as many lines.
void writeUtf16File(const QString& path)
{
    writeLargeFile(path, 375000);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void writeLongLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray line;
    while (line.size() < 1024 * 1024)
        line.append("abcdefgh ");
    line.truncate(1024 * 1024);
    file.write(line.append('\n'));
}

void paintNow(QWidget& window, QPlainTextEdit& editor)
{
    QCoreApplication::processEvents();
    window.repaint();
    editor.viewport()->repaint();
}

void typeKey(QPlainTextEdit& editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &press);
    QApplication::sendEvent(&editor, &release);
    editor.viewport()->repaint();
}

BenchFigures figures;

void recordValue(const std::string& name, double value)
{
    figures.record(name, value);
}

void record(const std::string& name, const QElapsedTimer& timer)
{
    recordValue(name, double(timer.nsecsElapsed()) / 1e6);
}

// The process's peak resident memory since the last reset, in MB.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

// The process's resident memory now, in MB.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void pressKey(QWidget& target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
}

void bigFileRun(const std::string& iniPath, const QString& big, int megabytes)
{
    FirstButton boxes;
    NoDialogs dialogs;
    TfrmFileViewer viewer(iniPath, boxes, dialogs);
    TextFileEditor& editor = viewer.editor();
    const std::string size = std::to_string(megabytes) + " MB";
    QCoreApplication::processEvents();
    resetPeak();
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    // A text of the first line, as most files found by a search are opened.
    viewer.openListedFile(big.toStdString(), QStringLiteral("gamma"), true);
    paintNow(viewer, editor);
    record("viewer: open " + size + ", shown", timer);
    {
        const StallMeter stalls;
        QElapsedTimer command;
        command.start();
        pressKey(editor, Qt::Key_X, QStringLiteral("x"));
        record("viewer: " + size + ", a key typed while it loads, until it returns", command);
        while (editor.isLoading())
            QCoreApplication::processEvents();
        record("viewer: open " + size + ", every line in", timer);
        recordValue("viewer: " + size + ", longest stall of the window meanwhile", stalls.longestMilliseconds());
    }
    recordValue("viewer: " + size + ", peak memory above the empty viewer [MB]", peakMegabytes() - before);
    recordValue("viewer: " + size + ", peak memory of the process [MB]", peakMegabytes());
    QElapsedTimer command;
    editor.moveCursor(QTextCursor::Start);
    command.start();
    pressKey(editor, Qt::Key_Delete, QString());
    editor.viewport()->repaint();
    record("viewer: " + size + ", the first key after the load (Delete), painted", command);
    editor.moveCursor(QTextCursor::Start);
    command.start();
    const bool found = editor.search(Needle, SearchChoices{true, false, false, false});
    record("viewer: " + size + ", Find, last line, ignoring case", command);
    pressKey(editor, Qt::Key_X, QStringLiteral("x"));
    command.start();
    editor.search(Needle, SearchChoices{true, false, false, false});
    record("viewer: " + size + ", Find after an edit, ignoring case", command);
    if (!found)
        std::fprintf(stderr, "viewer find missed\n");
    const std::string copy = big.toStdString() + ".saved";
    command.start();
    editor.saveTo(copy);
    record("viewer: " + size + ", Save under another name", command);
    std::remove(copy.c_str());
    editor.document()->setModified(false);

    // The text to select on the last line: shown before the load gets there, selected after.
    editor.setFileName(std::string());
    timer.start();
    viewer.openListedFile(big.toStdString(), Needle, true);
    paintNow(viewer, editor);
    record("viewer: open " + size + " on a text of its last line, shown", timer);
    {
        const StallMeter stalls;
        while (editor.isLoading())
            QCoreApplication::processEvents();
        record("viewer: open " + size + " on a text of its last line, selected", timer);
        recordValue("viewer: " + size + ", longest stall of the window meanwhile, second open", stalls.longestMilliseconds());
    }
    if (!editor.hasSelection())
        std::fprintf(stderr, "viewer missed the first occurrence\n");
}

// Every line ending otherwise than the one before it: a block a line.
void writeMixedFile(const QString& path, int lines)
{
    writeLargeFile(path, lines);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    const QList<QByteArray> text = file.readAll().split('\n');
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (qsizetype line = 0; line + 1 < text.size(); ++line)
        file.write(text[line] + ends[line % 3]);
}

void mixedFileRun(const std::string& iniPath, const QString& mixed, int megabytes)
{
    FirstButton boxes;
    NoDialogs dialogs;
    TfrmFileViewer viewer(iniPath, boxes, dialogs);
    TextFileEditor& editor = viewer.editor();
    const std::string size = std::to_string(megabytes) + " MB of mixed line ends";
    QCoreApplication::processEvents();
    const double empty = residentMegabytes();
    QElapsedTimer timer;
    timer.start();
    viewer.openListedFile(mixed.toStdString(), QString(), true);
    paintNow(viewer, editor);
    while (editor.isLoading())
        QCoreApplication::processEvents();
    record("viewer: open " + size + ", every line in", timer);
    resetPeak();
    const double loaded = peakMegabytes();
    recordValue("viewer: " + size + ", memory once in [MB]", loaded);
    // Delete on the first line, the widest one shown: a plain text layout looks for the widest
    // line of the whole text when its widest one gets shorter.
    editor.moveCursor(QTextCursor::Start);
    timer.start();
    pressKey(editor, Qt::Key_Delete, QString());
    editor.viewport()->repaint();
    record("viewer: " + size + ", the first key after the load (Delete), painted", timer);
    recordValue("viewer: " + size + ", peak memory until then [MB]", peakMegabytes());
    editor.document()->setModified(false);
    viewer.close();
    QCoreApplication::processEvents();
    recordValue("viewer: " + size + ", memory after the viewer closed, above the empty viewer [MB]",
        residentMegabytes() - empty);
}

void naiveRun(const QString& large)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(large);
    file.open(QIODevice::ReadOnly);
    QPlainTextEdit editor;
    editor.resize(585, 300);
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    editor.show();
    paintNow(editor, editor);
    record("plain QPlainTextEdit: open 50 MB, shown", timer);
    timer.start();
    const QTextCursor found = editor.document()->find(Needle);
    record("plain QTextDocument::find, last line, ignoring case", timer);
    if (found.isNull())
        std::fprintf(stderr, "plain find missed\n");
}

void viewerRun(const std::string& iniPath, const QString& large, const QString& longLine, const QString& utf16)
{
    FirstButton boxes;
    NoDialogs dialogs;
    TfrmFileViewer viewer(iniPath, boxes, dialogs);
    TextFileEditor& editor = viewer.editor();
    QElapsedTimer timer;
    timer.start();
    viewer.openListedFile(utf16.toStdString(), QString(), true);
    paintNow(viewer, editor);
    record("viewer: open 50 MB UTF-16, shown", timer);
    while (editor.isLoading())
        QCoreApplication::processEvents();
    record("viewer: open 50 MB UTF-16, every line in", timer);
    editor.setFileName(std::string());
    timer.start();
    viewer.openListedFile(large.toStdString(), QString(), true);
    paintNow(viewer, editor);
    record("viewer: open 50 MB, shown", timer);
    while (editor.isLoading())
        QCoreApplication::processEvents();
    record("viewer: open 50 MB, every line in", timer);
    timer.start();
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    paintNow(viewer, editor);
    record("viewer: scrolled to the end, shown", timer);
    editor.moveCursor(QTextCursor::Start);
    timer.start();
    const bool foundIgnoringCase = editor.search(Needle, SearchChoices{true, false, false, false});
    record("viewer: Find, last line, ignoring case", timer);
    timer.start();
    const bool foundMatchingCase = editor.search(Needle, SearchChoices{true, false, true, false});
    record("viewer: Find, last line, matching case", timer);
    editor.moveCursor(QTextCursor::Start);
    editor.insertPlainText(QStringLiteral("x"));
    timer.start();
    editor.search(Needle, SearchChoices{true, false, false, false});
    record("viewer: Find after an edit, ignoring case", timer);
    if (!foundIgnoringCase || !foundMatchingCase)
        std::fprintf(stderr, "viewer find missed\n");
    editor.document()->setModified(false);

    timer.start();
    viewer.openListedFile(longLine.toStdString(), QString(), true);
    paintNow(viewer, editor);
    record("viewer: open one 1 MB line, shown", timer);
    editor.moveCursor(QTextCursor::Start);
    typeKey(editor);
    const int keys = 5;
    timer.start();
    for (int i = 0; i < keys; ++i)
        typeKey(editor);
    recordValue("viewer: a key typed into the 1 MB line, painted", double(timer.nsecsElapsed()) / 1e6 / keys);
    editor.document()->setModified(false);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int runs = 3;
    int megabytes = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc)
            megabytes = std::max(1, std::atoi(argv[++i]));
    }
    QTemporaryDir dir;
    const std::string iniPath = dir.filePath(QStringLiteral("rummagew.INI")).toStdString();
    if (megabytes > 0) {
        const QString big = dir.filePath(QStringLiteral("big.txt"));
        writeLargeFile(big, int(qint64(megabytes) * 1024 * 1024 / 67));
        for (int run = 0; run < runs; ++run)
            bigFileRun(iniPath, big, megabytes);
        QFile::remove(big);
        const QString mixed = dir.filePath(QStringLiteral("mixed.txt"));
        const int mixedMegabytes = std::max(1, megabytes * 3 / 5);
        writeMixedFile(mixed, int(qint64(mixedMegabytes) * 1024 * 1024 / 67));
        for (int run = 0; run < runs; ++run)
            mixedFileRun(iniPath, mixed, mixedMegabytes);
        QFile::remove(mixed);
    }
    const QString large = dir.filePath(QStringLiteral("large.txt"));
    const QString longLine = dir.filePath(QStringLiteral("longline.txt"));
    const QString utf16 = dir.filePath(QStringLiteral("utf16.txt"));
    writeLargeFile(large);
    writeLongLine(longLine);
    writeUtf16File(utf16);
    for (int run = 0; run < runs && megabytes == 0; ++run) {
        naiveRun(large);
        viewerRun(iniPath, large, longLine, utf16);
    }
    figures.print();
    return 0;
}
