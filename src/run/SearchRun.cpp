#include "run/SearchRun.h"

#include "walk/PathUtils.h"

std::string SearchProblem::text() const
{
    const char* const what = kind == ScanProblem::Open ? "Unable to open file : " : "Unable to close file : ";
    return what + path;
}

SearchRun::SearchRun(TFileIterator& walker, SearchBuffers& buffers)
    : walker(walker)
    , scanner(buffers)
{
    scanner.KeepGoing = [this] { return keepGoing(); };
    scanner.OnProblem = [this](ScanProblem kind, const std::string& path) {
        sink->problem(SearchProblem{kind, path});
    };
    walker.OnProcessDir = [this](const std::string&) { processDir(); };
    walker.OnFoundFile = [this](const std::string& path, const TSearchRec&) { foundFile(path); };
    walker.ProcessMessages = [this] { processMessages(); };
}

SearchCounts SearchRun::run(const SearchRequest& request, SearchSink& runSink)
{
    sink = &runSink;
    counts = {};
    cancelled = false;
    start = normalDirectory(request.startDirectory);
    scanner.setSearch(request.text, request.type, request.letterCase);
    walker.SetIterateSubDirs(request.searchSubdirs);
    throttle.restart();
    for (const std::string& mask : request.masks) {
        if (cancelled)
            break;
        walker.Run(mask, start);
    }
    sink->progress(counts);
    return counts;
}

// Also asked here, so that a tree of directories without a matching file lets events run. A
// cancel here lets the walker report one more file, which is then neither counted nor scanned.
void SearchRun::processDir()
{
    ++counts.dirs;
    keepGoing();
}

void SearchRun::foundFile(const std::string& path)
{
    if (cancelled)
        return;
    ++counts.files;
    if (!scanner.containsText(path))
        return;
    ++counts.found;
    sink->foundFile(path);
}

void SearchRun::processMessages()
{
    keepGoing();
}

bool SearchRun::keepGoing()
{
    if (throttle.due())
        sink->progress(counts);
    if (!cancelled && !sink->keepGoing()) {
        cancelled = true;
        walker.SetCancelSearch(true);
    }
    return !cancelled;
}
