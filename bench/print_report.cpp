// Times the print dialog's reports to PDF: presses Print in a real dialog (offscreen) and waits
// until it is idle again.
//
//   QT_QPA_PLATFORM=offscreen print_report list COUNT OUTPUT_DIRECTORY
//   QT_QPA_PLATFORM=offscreen print_report contents FILE OUTPUT_DIRECTORY
//
// The list report prints COUNT made-up paths of 40 to 60 characters; the contents report prints
// FILE. Prints the seconds, the pages (from pdfinfo), pages per second, the process's resident
// memory before the Print button was pressed and its peak, in MB, and the PDF file's name.

#include "print/PrintTarget.h"
#include "print/TfrmPrintDialog.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int pageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(-1);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::vector<std::string> madeUpPaths(int count)
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int depth = 1 + i % 3;
        std::string path = "/home/user/projects";
        for (int level = 0; level < depth; ++level)
            path += "/module" + std::to_string((i / 7 + level) % 97);
        path += "/source_file_" + std::to_string(i) + ".cpp";
        paths.push_back(path);
    }
    return paths;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 4 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "contents") != 0)) {
        std::fprintf(stderr, "usage: print_report list COUNT DIRECTORY | print_report contents FILE DIRECTORY\n");
        return 2;
    }
    const bool list = std::strcmp(argv[1], "list") == 0;
    std::vector<std::string> results = list ? madeUpPaths(std::atoi(argv[2])) : std::vector<std::string>{argv[2]};

    QTemporaryDir settings;
    PrintTarget target(QString::fromLocal8Bit(argv[3]));
    QtMessageBoxes boxes;
    PrintDialogSource source;
    source.IniFileName = settings.filePath(QStringLiteral("rummagew.INI")).toStdString();
    source.Search.SearchText = "needle";
    source.Search.StartDirectory = "/home/user/projects";
    source.Search.SearchType = "Any occurrence";
    auto* dialog = new TfrmPrintDialog(source, target, boxes);
    dialog->LoadFileLists(results, {0});
    dialog->TakeMainFont(QFont(QStringLiteral("Arial")));
    dialog->show();
    dialog->findChild<QRadioButton*>(list ? QStringLiteral("RBtnInfoToPrintItem0") : QStringLiteral("RBtnInfoToPrintItem2"))->click();

    const double before = residentMegabytes();
    QElapsedTimer clock;
    clock.start();
    dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double peak = peakMegabytes();
    delete dialog;

    if (target.pdfFiles().isEmpty()) {
        std::fprintf(stderr, "nothing was printed\n");
        return 1;
    }
    const QString pdf = target.pdfFiles().front();
    const int pages = pageCount(pdf);
    std::printf("%.2f s, %d pages, %.0f pages/s, resident %.1f MB before, peak %.1f MB, %s\n", seconds, pages,
        pages / seconds, before, peak, qPrintable(pdf));
    return 0;
}
