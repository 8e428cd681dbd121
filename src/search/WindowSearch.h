#pragma once

#include "run/SearchRun.h"
#include "run/SearchSink.h"
#include "search/CounterLabel.h"
#include "widgets/EventPump.h"

#include <cstdint>
#include <string>

class MessageBoxes;
class QLabel;
class QListView;
class QWidget;
class ResultListModel;

// The main window's side of a search run: the counters and the found files shown as the run
// goes, problems in message boxes, pending events let run at each progress report.
class WindowSearch final : private SearchSink {
public:
    // The three labels show the counters; the list is the view of the results.
    WindowSearch(QWidget& window, QLabel* totalDirs, QLabel* totalFiles, QLabel* filesFound,
        QListView* list, ResultListModel& results, MessageBoxes& boxes,
        SearchBuffers& buffers);

    // Throws std::system_error when the start directory cannot be read.
    void run(const SearchRequest& request);
    // Counters at zero, no cancel pending, every problem shown again: before each run.
    void prepare();
    // From an event handler during run(), or between prepare() and run(): the run stops at its
    // next question.
    void cancel() { cancelRequested = true; }
    // Writes the counters and lets pending events run, as between two files of a run.
    void letEventsRun();

    SearchRun& searchRun() { return search; }
    const std::string& startDirectory() const { return search.startDirectory(); }

private:
    void foundFile(const std::string& path) override;
    void problem(const SearchProblem& problem) override;
    void progress(const SearchCounts& counts) override;
    bool keepGoing() override { return !cancelRequested; }
    void showCounters(const SearchCounts& counts);

    // Merging costs the length of the list, so found files join it at every tenth report, ten
    // times a second, rather than at every one.
    static constexpr int ReportsPerMerge = 10;

    QWidget& window;
    QListView* list;
    ResultListModel& results;
    MessageBoxes& boxes;
    CounterLabel totalDirs;
    CounterLabel totalFiles;
    CounterLabel filesFound;
    SearchRun search;
    EventPump pump{nullptr}; // the run decides when; the pump only lets events run
    SearchCounts lastCounts;
    bool cancelRequested = false;
    int reportsSinceMerge = 0;
    // The user can silence the problem boxes for the rest of a run; at its end one box tells how
    // many were not shown.
    bool problemsSilenced = false;
    std::uint64_t silencedProblems = 0;
};
