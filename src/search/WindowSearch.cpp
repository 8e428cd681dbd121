/*
 * Shows a search in the window while it runs: run passes this object to the search as its sink,
 * and found files, problems and progress come back as calls before run returns. The events pumped
 * at each progress report are what let a cancel arrive meanwhile. Call prepare before each run,
 * since nothing else here withdraws an earlier cancel.
 */
#include "search/WindowSearch.h"

#include "search/ResultListModel.h"
#include "ui_TfrmRummageW.h"
#include "widgets/EventPump.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QListView>

WindowSearch::WindowSearch(QWidget& window, QLabel* totalDirs, QLabel* totalFiles, QLabel* filesFound,
    QListView* list, ResultListModel& results, MessageBoxes& boxes, SearchBuffers& buffers)
    : window(window)
    , list(list)
    , results(results)
    , boxes(boxes)
    , totalDirs(totalDirs)
    , totalFiles(totalFiles)
    , filesFound(filesFound)
    , search(buffers)
{
}

void WindowSearch::prepare()
{
    cancelRequested = false;
    problemsSilenced = false;
    silencedProblems = 0;
    lastCounts = {};
    for (CounterLabel* counter : {&filesFound, &totalFiles, &totalDirs})
        counter->reset();
}

// Leaves cancelRequested alone, so a cancel made after prepare still stops this run. If the search
// throws, the closing box is skipped and the count waits for the next prepare.
void WindowSearch::run(const SearchRequest& request)
{
    reportsSinceMerge = 0;
    search.run(request, *this);
    if (silencedProblems == 0)
        return;
    // The box in which the user silenced the rest is not counted: with five problems, silenced at
    // the second, this says 3 more files.
    const QString more = silencedProblems == 1 ? QStringLiteral("1 more file could not be opened.")
                                               : QStringLiteral("%1 more files could not be opened.").arg(silencedProblems);
    silencedProblems = 0;
    boxes.showMessage(&window, more);
}

void WindowSearch::letEventsRun()
{
    showCounters(lastCounts);
    pump.pumpNow();
}

void WindowSearch::foundFile(const std::string& path)
{
    results.addFound(path);
}

void WindowSearch::problem(const SearchProblem& problem)
{
    if (problemsSilenced) {
        ++silencedProblems;
        return;
    }
    // The box names the file the counters have just counted.
    lastCounts = search.countsSoFar();
    showCounters(lastCounts);
    problemsSilenced = boxes.showMessageWithCheckBox(&window, pathToText(problem.text()),
        QStringLiteral("Do not show this again during this search"));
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
            list->doItemsLayout();
    } else {
        results.sortPending();
    }
    // Comes last, so that the events paint the new counters and rows, and a cancel handled here is
    // seen at the next keepGoing.
    pump.pumpNow();
}

void WindowSearch::showCounters(const SearchCounts& counts)
{
    totalDirs.show(counts.dirs);
    totalFiles.show(counts.files);
    filesFound.show(counts.found);
}
