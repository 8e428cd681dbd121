// Times Replace All in the viewer window on a file of 750,000 lines of 40 bytes (30 MB; or
// --lines), one occurrence on each: once with every line ending in LF (short lines share blocks) and once with the ends
// mixed (a block per line). For each: the Replace All until it returns, the longest time the
// window did not turn its event loop meanwhile, and the Undo that takes it back.
//
//   QT_QPA_PLATFORM=offscreen replace_all [--runs N] [--lines N]
//
// Prints one line per figure: the mean and the fastest of N runs in milliseconds.

#include "ViewerBench.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"
#include "viewer/ViewerDialogs.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int Lines = 750000;

// 40 bytes a line, "alpha" once in each; with `mixed`, every tenth line ends in CRLF.
void writeFile(const QString& path, bool mixed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray bytes;
    bytes.reserve(qsizetype(Lines) * 41);
    for (int i = 0; i < Lines; ++i) {
        QByteArray line = "row " + QByteArray::number(i).rightJustified(6, '0') + " alpha beta gamma delta";
        line = line.leftJustified(39, '.');
        bytes.append(line).append(mixed && i % 10 == 0 ? "\r\n" : "\n");
    }
    file.write(bytes);
}

BenchFigures figures;

void record(const std::string& name, double value)
{
    figures.record(name, value);
}

void replaceRun(const std::string& iniPath, const QString& path, const std::string& kind)
{
    FirstButton boxes;
    NoDialogs dialogs;
    TfrmFileViewer viewer(iniPath, boxes, dialogs);
    TextFileEditor& editor = viewer.editor();
    viewer.openListedFile(path.toStdString(), QString(), true);
    while (editor.isLoading())
        QCoreApplication::processEvents();
    editor.moveCursor(QTextCursor::Start);
    QElapsedTimer timer;
    int replaced = 0;
    {
        const StallMeter stalls;
        timer.start();
        replaced = editor.replace(QStringLiteral("alpha"), QStringLiteral("omega!"), SearchChoices{}, true);
        record(kind + ": Replace All of " + std::to_string(Lines) + " occurrences", double(timer.nsecsElapsed()) / 1e6);
        record(kind + ": longest stall of the window meanwhile", stalls.longestMilliseconds());
    }
    if (replaced != Lines)
        std::fprintf(stderr, "%s: replaced %d\n", kind.c_str(), replaced);
    timer.start();
    editor.undo();
    record(kind + ": Undo of it", double(timer.nsecsElapsed()) / 1e6);
    if (editor.document()->isModified())
        std::fprintf(stderr, "%s: the undo left a change\n", kind.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--lines") == 0 && i + 1 < argc)
            Lines = std::max(1, std::atoi(argv[++i]));
    }
    QTemporaryDir dir;
    const std::string iniPath = dir.filePath(QStringLiteral("rummagew.INI")).toStdString();
    const QString same = dir.filePath(QStringLiteral("lf.txt"));
    const QString mixed = dir.filePath(QStringLiteral("mixed.txt"));
    writeFile(same, false);
    writeFile(mixed, true);
    for (int run = 0; run < runs; ++run) {
        replaceRun(iniPath, same, "LF");
        replaceRun(iniPath, mixed, "mixed ends");
    }
    figures.print();
    return 0;
}
