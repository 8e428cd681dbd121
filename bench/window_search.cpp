// Times the main window's search: sets the text, the start directory and "All files (*.*)",
// presses Find and waits until the window is idle again, RUNS times after one warm-up run.
//
//   QT_QPA_PLATFORM=offscreen window_search [--match-case] [--runs N] [--cancel-after MS]
//       [--threads N] TEXT DIRECTORY
//
// Prints the mean and the fastest run in milliseconds, the window's three counters and the
// longest time the window's thread went without turning its event loop during a search. With
// --cancel-after, each run presses Cancel MS milliseconds into the search and the figures are
// the time from that click until the window is idle again. --threads sets Options/SearchThreads
// (default: absent, one thread per core).

#include "search/TfrmRummageW.h"
#include "settings/IniFile.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    bool matchCase = false;
    int runs = 5;
    int cancelAfter = -1;
    int threads = -1;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--match-case") == 0)
            matchCase = true;
        else if (std::strcmp(argv[i], "--cancel-after") == 0 && i + 1 < argc)
            cancelAfter = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            operands.emplace_back(argv[i]);
    }
    if (operands.size() != 2) {
        std::fprintf(stderr, "usage: window_search [--match-case] [--runs N] TEXT DIRECTORY\n");
        return 2;
    }

    QTemporaryDir settings;
    IniFile ini(settings.filePath(QStringLiteral("rummagew.INI")).toStdString());
    ini.writeString("StartLocation", "Directory", operands[1]);
    ini.writeInteger("FileMask", "Index", 0);
    if (threads >= 0)
        ini.writeInteger("Options", "SearchThreads", threads);
    QtMessageBoxes boxes;
    TfrmRummageW window(ini.fileName(), boxes);
    window.findChild<QCheckBox*>(QStringLiteral("chkIgnoreCase"))->setChecked(!matchCase);
    window.findChild<QComboBox*>(QStringLiteral("cmbText"))->setEditText(QString::fromStdString(operands[0]));
    window.show();
    auto* find = window.findChild<QPushButton*>(QStringLiteral("btnStartSearch"));

    // A timer due every millisecond: the gap between two of its ticks is how long the event
    // loop did not turn.
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (window.isSearching() && sinceTick.isValid())
            longestStall = std::max(longestStall, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    ticker.start();

    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (cancelAfter >= 0) {
            QTimer::singleShot(cancelAfter, find, [&] {
                timer.restart();
                find->click();
            });
        }
        sinceTick.restart();
        find->click(); // the whole search runs inside the click, as when the user presses Find
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        if (run > 0)
            times.push_back(milliseconds);
    }
    double total = 0;
    for (double time : times)
        total += time;
    std::printf("mean %.1f ms, fastest %.1f ms over %d runs; Total Dirs %s, Total Files %s, Total Found %s; "
                "longest stall %.1f ms\n",
        total / double(times.size()), *std::min_element(times.begin(), times.end()), runs,
        qPrintable(window.GetTotalDirs()), qPrintable(window.GetTotalFiles()),
        qPrintable(window.GetTotalFound()), longestStall);
    return 0;
}
