// Times the Hits window: given the files to show (one path a line on standard input), the
// search's text and rule, it shows the window, hands it the files and measures the time until
// the first rows and all rows are in, the longest time the window's thread went without
// turning its event loop meanwhile (a 5 ms timer, scrolling the view at each tick as a user
// would), and how much the peak resident memory grew, per row.
//
//   QT_QPA_PLATFORM=offscreen hits_window [--match-case] [--word] TEXT < LIST

#include "hits/HitsModel.h"
#include "hits/HitsView.h"
#include "hits/HitsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SearchRequest request;
    request.threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--match-case") == 0)
            request.letterCase = LetterCase::AsStored;
        else if (std::strcmp(argv[i], "--word") == 0)
            request.type = SearchType::WholeWord;
        else
            request.text = argv[i];
    }
    std::vector<std::string> paths;
    for (std::string line; std::getline(std::cin, line);)
        paths.push_back(line);

    QTemporaryDir settings;
    HitsWindow window(settings.filePath(QStringLiteral("rummagew.INI")).toStdString());
    window.resize(900, 700);
    window.show();
    application.processEvents();
    const long peakBefore = peakKilobytes();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    qint64 firstRows = -1;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
        if (firstRows < 0 && window.model().rowCount() > 1)
            firstRows = now;
        QScrollBar* bar = window.view().verticalScrollBar();
        bar->setValue(bar->value() + 3);
    });
    clock.start();
    ticker.start();
    window.setSearch(request);
    window.showFiles(paths);
    while (window.isSearching() || clock.elapsed() < 50)
        application.processEvents(QEventLoop::WaitForMoreEvents, 50);
    application.processEvents();
    const qint64 allRows = clock.elapsed();
    ticker.stop();
    const long grown = peakKilobytes() - peakBefore;
    const int rows = window.model().rowCount();
    std::printf("files %d, hit lines %llu, rows %d, first rows %lld ms, all rows %lld ms, longest stall %lld ms, "
                "peak memory +%.1f MB (%.0f bytes a row)\n",
        window.model().fileCount(), static_cast<unsigned long long>(window.model().hitCount()), rows,
        static_cast<long long>(firstRows), static_cast<long long>(allRows), static_cast<long long>(longestStall),
        grown / 1024.0, rows > 0 ? grown * 1024.0 / rows : 0.0);
    return 0;
}
