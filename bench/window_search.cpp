// Times the main window's search: sets the text, the start directory and "All files (*.*)",
// presses Find and waits until the window is idle again, RUNS times after one warm-up run.
//
//   QT_QPA_PLATFORM=offscreen window_search [--match-case] [--runs N] [--cancel-after MS] TEXT DIRECTORY
//
// Prints the mean and the fastest run in milliseconds and the window's three counters. With
// --cancel-after, each run presses Cancel MS milliseconds into the search and the figures are
// the time from that click until the window is idle again.

#include "widgets/MessageBoxes.h"
#include "engine/IniFile.h"
#include "search/TfrmRummageW.h"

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
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--match-case") == 0)
            matchCase = true;
        else if (std::strcmp(argv[i], "--cancel-after") == 0 && i + 1 < argc)
            cancelAfter = std::max(0, std::atoi(argv[++i]));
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
    QtMessageBoxes boxes;
    TfrmRummageW window(ini.fileName(), boxes);
    window.findChild<QCheckBox*>(QStringLiteral("chkIgnoreCase"))->setChecked(!matchCase);
    window.findChild<QComboBox*>(QStringLiteral("cmbText"))->setEditText(QString::fromStdString(operands[0]));
    window.show();
    auto* find = window.findChild<QPushButton*>(QStringLiteral("btnStartSearch"));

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
        find->click(); // the whole search runs inside the click, as when the user presses Find
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        if (run > 0)
            times.push_back(milliseconds);
    }
    double total = 0;
    for (double time : times)
        total += time;
    std::printf("mean %.1f ms, fastest %.1f ms over %d runs; Total Dirs %s, Total Files %s, Total Found %s\n",
        total / double(times.size()), *std::min_element(times.begin(), times.end()), runs,
        qPrintable(window.GetTotalDirs()), qPrintable(window.GetTotalFiles()),
        qPrintable(window.GetTotalFound()));
    return 0;
}
