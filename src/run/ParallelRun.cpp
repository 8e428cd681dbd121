#include "run/ParallelRun.h"

#include "run/OwnDescriptorTable.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The least part of a big file that a worker gives to one that waits: at a few gigabytes a
// second a few milliseconds of work, worth a descriptor and a trip through the queue.
constexpr off_t LeastSharedPart = 8 * 1024 * 1024;

} // namespace

ParallelRun::Worker::Worker(const SearchRequest& request)
    : buffers(SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, LargeFileBufferSize))
    , scanner(buffers, LargeFileBufferSize - 1)
{
    scanner.setSearch(request.text, request.type, request.letterCase);
}

ParallelRun::ParallelRun(const SearchRequest& request, std::size_t workerCount, std::size_t walkThreads,
    std::size_t queuedBatches, std::stop_source stop)
    : stop(std::move(stop))
    , queue(queuedBatches, this->stop.get_token())
{
    for (std::size_t i = 0; i < workerCount + walkThreads; ++i) {
        auto worker = std::make_unique<Worker>(request);
        if (!worker->buffers.isComplete())
            continue;
        Worker& self = *worker;
        self.scanner.keepGoing = [this, &self] {
            if (isCancelled()) {
                self.stopped = true;
                return false;
            }
            // Once another range of a shared file has found the text, the rest need no search.
            return !(self.sharing && self.sharing->found.load(std::memory_order_relaxed));
        };
        self.scanner.shareRest = [this, &self](const FileScanner::FileRange& rest) { return shareRest(self, rest); };
        self.scanner.onProblem = [this](ScanProblem kind, const std::string& path) { addProblem(kind, path); };
        self.scanner.waitsForDescriptors = true;
        if (workers.size() < workerCount)
            workers.push_back(std::move(worker));
        else
            walkHelpers.push_back(std::move(worker));
    }
    for (const std::unique_ptr<Worker>& helper : walkHelpers)
        freeHelpers.push_back(helper.get());
    queue.setWorkerCount(workers.size());
}

void ParallelRun::setFileLimits(FileLimits* limits)
{
    for (const std::unique_ptr<Worker>& worker : workers)
        worker->scanner.limits = limits;
    for (const std::unique_ptr<Worker>& helper : walkHelpers)
        helper->scanner.limits = limits;
}

void ParallelRun::reopenDirectoriesFrom(std::string start)
{
    reopenStart = std::move(start);
}

void ParallelRun::setFoundHooks(const std::function<FoundFileHook*()>& makeHook)
{
    for (const auto* group : {&workers, &walkHelpers}) {
        for (const std::unique_ptr<Worker>& worker : *group)
            worker->scanner.whileFound = makeHook();
    }
    const FoundFileHook* hook = workers.empty() ? nullptr : workers.front()->scanner.whileFound;
    keptDescriptor = hook != nullptr ? hook->keptDescriptor() : -1;
}

// Only a run left by an exception still has threads here; a finished run is not stopped after
// the fact, since its stop tells the owner whether it was cancelled.
ParallelRun::~ParallelRun()
{
    if (walker.joinable())
        cancel();
    joinAll();
}

SearchCounts ParallelRun::run(const std::function<void()>& walk, SearchSink& sink, ProgressThrottle& throttle)
{
    startThreads(walk);
    failure.guard([&] { passOn(sink, throttle); });
    joinAll();
    failure.rethrow();
    return countsSoFar();
}

// Until every thread is done, or one of them (or the sink) has thrown.
void ParallelRun::passOn(SearchSink& sink, ProgressThrottle& throttle)
{
    std::unique_lock lock(outboxMutex);
    outboxChanged.wait(lock, [this] { return walkStarted || walkFinished; });
    for (;;) {
        const bool done = walkFinished && workersRunning == 0;
        if (failure.hasFailed())
            return;
        lock.unlock();
        deliver(sink);
        if (done)
            return;
        if (throttle.due()) {
            sink.progress(countsSoFar());
            throttle.restart();
        }
        if (!isCancelled() && !sink.keepGoing())
            cancel();
        lock.lock();
        outboxChanged.wait_for(lock, throttle.period(), [this] {
            return !problemsOut.empty() || (walkFinished && workersRunning == 0);
        });
    }
}

// A limit on processes may refuse some threads: the run goes on with the workers it has. The
// walk thread comes first, since without it no worker has anything to do.
void ParallelRun::startThreads(const std::function<void()>& walk)
{
    try {
        walker = std::jthread([this, &walk] { walkThread(walk); });
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "Unable to start a search thread");
    }
    {
        const std::lock_guard lock(outboxMutex);
        workersRunning = workers.size();
    }
    std::size_t started = 0;
    try {
        for (; started < workers.size(); ++started)
            workers[started]->thread = std::jthread([this, &self = *workers[started]] { workerThread(self); });
    } catch (const std::system_error& error) {
        if (started == 0) {
            cancel();
            joinAll();
            throw std::system_error(error.code(), "Unable to start a search thread");
        }
    }
    // Until the queue learns how many pop, no worker can find it drained and leave.
    {
        const std::lock_guard lock(outboxMutex);
        workersRunning -= workers.size() - started;
    }
    queue.setWorkerCount(started);
    workers.resize(started);
}

// The sink hears about each file once: every name and problem is taken out of the outbox.
void ParallelRun::deliver(SearchSink& sink)
{
    std::vector<std::string> found;
    std::vector<SearchProblem> problems;
    {
        const std::lock_guard lock(outboxMutex);
        found.swap(foundOut);
        problems.swap(problemsOut);
    }
    for (const std::string& path : found)
        sink.foundFile(path);
    for (const SearchProblem& problem : problems) {
        paused.store(true);
        sink.problem(problem);
        {
            const std::lock_guard lock(pauseMutex);
            paused.store(false);
        }
        resumed.notify_all();
    }
}

void ParallelRun::walkThread(const std::function<void()>& walk)
{
    pthread_setname_np(pthread_self(), "rummage walk");
    failure.guard(walk);
    queue.finish();
    {
        const std::lock_guard lock(outboxMutex);
        walkFinished = true;
    }
    outboxChanged.notify_all();
}

ParallelRun::WalkThread::WalkThread(ParallelRun& run)
    : run(run)
{
    const std::lock_guard lock(run.helperMutex);
    if (!run.freeHelpers.empty()) {
        helper = run.freeHelpers.back();
        run.freeHelpers.pop_back();
    }
    if (helper != nullptr && !run.reopenStart.empty())
        directories.emplace(run.reopenStart);
}

ParallelRun::WalkThread::~WalkThread()
{
    if (!filling.empty())
        run.queue.push(filling);
    if (helper != nullptr) {
        const std::lock_guard lock(run.helperMutex);
        run.freeHelpers.push_back(helper);
    }
}

void ParallelRun::WalkThread::processDir()
{
    if (run.dirs.fetch_add(1, std::memory_order_relaxed) == 0) {
        {
            const std::lock_guard lock(run.outboxMutex);
            run.walkStarted = true;
        }
        run.outboxChanged.notify_all();
    }
    // A directory listed slowly must not keep idle workers waiting for a part-filled batch.
    if (!filling.empty() && run.queue.hasWaitingWorker())
        run.queue.push(filling);
}

void ParallelRun::WalkThread::handOn(const std::string& path, const TSearchRec& record)
{
    if (run.isCancelled())
        return;
    const bool reopens = !run.reopenStart.empty();
    const std::string_view name
        = reopens || record.directoryDescriptor() >= 0 ? record.Name() : std::string_view(path);
    if (!filling.takes(path, name) && !push())
        return;
    filling.add(path, name, reopens ? -1 : record.directoryDescriptor());
    if (filling.size() >= BatchFiles)
        push();
}

// The walk lists faster than the workers scan, so the queue is often full: rather than wait
// for room, a walk thread with a scanner scans a queued batch itself meanwhile.
bool ParallelRun::WalkThread::push()
{
    if (helper == nullptr)
        return run.queue.push(filling);
    while (!run.queue.offer(filling)) {
        if (run.isCancelled())
            return false;
        if (run.queue.tryPop(helper->batch)) {
            run.scanBatch(*helper, helper->batch, directories ? &*directories : nullptr);
            helper->batch.clear();
        }
    }
    return true;
}

void ParallelRun::dirNotOpened(const std::string& dir)
{
    addProblem(ScanProblem::OpenDirectory, dir);
}

void ParallelRun::addProblem(ScanProblem kind, const std::string& path)
{
    {
        const std::lock_guard lock(outboxMutex);
        problemsOut.push_back(SearchProblem{kind, path});
    }
    outboxChanged.notify_all();
}

void ParallelRun::workerThread(Worker& worker)
{
    pthread_setname_np(pthread_self(), "rummage scan");
    failure.guard([this, &worker] {
        // Made and ended on this thread: its descriptors are in this thread's table.
        std::optional<DirectoryReopener> directories;
        if (!reopenStart.empty()) {
            takeOwnDescriptorTable(keptDescriptor);
            directories.emplace(reopenStart);
        }
        while (queue.pop(worker.batch))
            scanBatch(worker, worker.batch, directories ? &*directories : nullptr);
    });
    {
        const std::lock_guard lock(outboxMutex);
        --workersRunning;
    }
    outboxChanged.notify_all();
}

void ParallelRun::scanBatch(Worker& worker, FileBatch& batch, DirectoryReopener* directories)
{
    if (batch.sharedFile()) {
        scanRange(worker, batch, directories);
    } else {
        // Without a descriptor of the directory its files are opened by their whole paths.
        int directory = batch.directory();
        if (directory < 0 && directories != nullptr)
            directory = directories->open(batch.directoryPath());
        for (std::size_t index = 0; index < batch.size(); ++index) {
            // A directory's files may be few but big. Once the walk has handed on its last
            // batch, a worker that waits gets the second half of what this one still holds.
            const std::size_t left = batch.size() - index;
            if (left >= 2 && queue.isFinished() && queue.hasWaitingWorker()) {
                batch.moveFilesFrom(index + (left + 1) / 2, worker.rest);
                if (!queue.offer(worker.rest))
                    batch.takeBack(worker.rest);
            }
            if (!scan(worker, batch, index, directory))
                break;
        }
    }
    handOver(worker);
}

// False once the run is cancelled; a file whose scan the cancel cut short counts nowhere.
bool ParallelRun::scan(Worker& worker, const FileBatch& batch, std::size_t index, int directory)
{
    if (!waitWhilePaused())
        return false;
    worker.name.assign(batch.path(index));
    worker.stopped = false;
    if (beforeScan)
        beforeScan(worker.name);
    const bool found = directory >= 0
        ? worker.scanner.containsText(worker.name, directory, batch.name(index))
        : worker.scanner.containsText(worker.name, AT_FDCWD, batch.nameInDirectory(index));
    const bool stopped = worker.stopped;
    if (worker.sharing)
        endRange(worker, found);
    else if (!stopped)
        count(worker, worker.name, found);
    return !stopped;
}

void ParallelRun::scanRange(Worker& worker, const FileBatch& batch, DirectoryReopener* directories)
{
    worker.sharing = batch.sharedFile();
    worker.stopped = !waitWhilePaused();
    FileScanner::FileRange range = batch.range();
    int ownHandle = -1;
    if (!worker.stopped && range.fileHandle < 0) {
        ownHandle = openSharedFile(*worker.sharing, directories);
        if (ownHandle < 0) {
            // Gone or replaced since the range was handed on: what is left of it cannot be read.
            if (!worker.sharing->notReopened.exchange(true))
                addProblem(ScanProblem::Open, worker.sharing->path);
            endRange(worker, false);
            return;
        }
        range.fileHandle = ownHandle;
    }
    endRange(worker, !worker.stopped && worker.scanner.rangeContainsText(range));
    if (ownHandle >= 0)
        ::close(ownHandle);
}

int ParallelRun::openSharedFile(const SharedFile& file, DirectoryReopener* directories)
{
    int directory = AT_FDCWD;
    const char* name = file.path.c_str();
    const std::size_t slash = file.path.rfind('/');
    if (directories != nullptr && slash != std::string::npos) {
        const int opened = directories->open(std::string_view(file.path).substr(0, slash + 1));
        if (opened >= 0) {
            directory = opened;
            name += slash + 1;
        }
    }
    const int fileHandle = ::openat(directory, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fileHandle < 0)
        return -1;
    struct stat status {};
    if (::fstat(fileHandle, &status) != 0 || status.st_dev != file.device || status.st_ino != file.inode) {
        ::close(fileHandle);
        return -1;
    }
    return fileHandle;
}

// A big file's rest is split only while a worker waits for work, the part it gets being at
// least LeastSharedPart; its range may be split again in turn.
off_t ParallelRun::shareRest(Worker& worker, const FileScanner::FileRange& rest)
{
    const off_t last = std::min(rest.end, rest.fileSize);
    if (last - rest.begin < 2 * LeastSharedPart || !queue.hasWaitingWorker())
        return rest.end;
    // Where the workers have tables of their own, the taker opens the file itself.
    int fileHandle = -1;
    if (reopenStart.empty()) {
        fileHandle = fcntl(rest.fileHandle, F_DUPFD_CLOEXEC, 0);
        if (fileHandle < 0)
            return rest.end;
    }
    if (!worker.sharing) {
        struct stat status {};
        if (!reopenStart.empty() && ::fstat(rest.fileHandle, &status) != 0)
            return rest.end;
        worker.sharing = std::make_shared<SharedFile>(worker.name);
        worker.sharing->device = status.st_dev;
        worker.sharing->inode = status.st_ino;
    }
    const off_t middle = rest.begin + (last - rest.begin) / 2;
    worker.sharing->rangesLeft.fetch_add(1, std::memory_order_relaxed);
    FileBatch part;
    part.holdRange(worker.sharing, {fileHandle, rest.fileSize, middle, rest.end});
    if (!queue.offer(part)) {
        worker.sharing->rangesLeft.fetch_sub(1, std::memory_order_relaxed);
        return rest.end;
    }
    return middle;
}

void ParallelRun::endRange(Worker& worker, bool found)
{
    SharedFile& file = *worker.sharing;
    if (found)
        file.found.store(true, std::memory_order_relaxed);
    if (worker.stopped)
        file.cutShort.store(true, std::memory_order_relaxed);
    // The release orders this range's result before the count; the last range's acquire sees all.
    if (file.rangesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const bool foundAnywhere = file.found.load(std::memory_order_relaxed);
        if (foundAnywhere || !file.cutShort.load(std::memory_order_relaxed))
            count(worker, file.path, foundAnywhere);
    }
    worker.sharing.reset();
}

void ParallelRun::count(Worker& worker, const std::string& path, bool found)
{
    worker.files.store(worker.files.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (found) {
        worker.hits.store(worker.hits.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        worker.found.push_back(path);
    }
}

bool ParallelRun::waitWhilePaused()
{
    if (paused.load()) {
        if (whilePaused)
            whilePaused();
        std::unique_lock lock(pauseMutex);
        resumed.wait(lock, [this] { return !paused.load() || isCancelled(); });
    }
    return !isCancelled();
}

void ParallelRun::handOver(Worker& worker)
{
    if (worker.found.empty())
        return;
    const std::lock_guard lock(outboxMutex);
    if (foundOut.empty())
        foundOut.swap(worker.found);
    else
        foundOut.insert(foundOut.end(), std::make_move_iterator(worker.found.begin()),
            std::make_move_iterator(worker.found.end()));
    worker.found.clear();
}

SearchCounts ParallelRun::countsSoFar() const
{
    SearchCounts counts;
    counts.dirs = dirs.load(std::memory_order_relaxed);
    for (const auto* group : {&workers, &walkHelpers}) {
        for (const std::unique_ptr<Worker>& worker : *group) {
            counts.files += worker->files.load(std::memory_order_relaxed);
            counts.found += worker->hits.load(std::memory_order_relaxed);
        }
    }
    return counts;
}

// Every wait of the threads wakes on the stop by itself.
void ParallelRun::cancel()
{
    stop.request_stop();
}

void ParallelRun::joinAll()
{
    if (walker.joinable())
        walker.join();
    for (const std::unique_ptr<Worker>& worker : workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}
