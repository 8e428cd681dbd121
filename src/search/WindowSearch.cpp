#include "search/WindowSearch.h"

#include "search/ResultListModel.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"
#include "ui_TfrmRummageW.h"

#include <QCoreApplication>

WindowSearch::WindowSearch(QWidget& window, Ui::TfrmRummageW& ui, ResultListModel& results,
    MessageBoxes& boxes, TFileIterator& walker, SearchBuffers& buffers)
    : window(window)
    , ui(ui)
    , results(results)
    , boxes(boxes)
    , totalDirs(ui.lblTotDirs)
    , totalFiles(ui.lblTotFiles)
    , filesFound(ui.lblFilesFound)
    , search(walker, buffers)
{
}

void WindowSearch::run(const SearchRequest& request)
{
    cancelRequested = false;
    reportsSinceMerge = 0;
    search.run(request, *this);
}

void WindowSearch::resetCounters()
{
    lastCounts = {};
    for (CounterLabel* counter : {&filesFound, &totalFiles, &totalDirs})
        counter->reset();
}

void WindowSearch::letEventsRun()
{
    showCounters(lastCounts);
    QCoreApplication::processEvents();
}

void WindowSearch::foundFile(const std::string& path)
{
    results.addFound(path);
}

void WindowSearch::problem(const SearchProblem& problem)
{
    boxes.showMessage(&window, pathToText(problem.text()));
}

void WindowSearch::progress(const SearchCounts& counts)
{
    lastCounts = counts;
    showCounters(counts);
    // Lay the list out before the events paint it: a view waiting for its delayed layout would
    // be painted empty.
    if (++reportsSinceMerge >= ReportsPerMerge) {
        reportsSinceMerge = 0;
        if (results.mergePending())
            ui.ListBox1->doItemsLayout();
    }
    QCoreApplication::processEvents();
}

void WindowSearch::showCounters(const SearchCounts& counts)
{
    totalDirs.show(counts.dirs);
    totalFiles.show(counts.files);
    filesFound.show(counts.found);
}
