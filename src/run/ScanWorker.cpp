#include "run/ScanWorker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

ScanWorker::Shared::Shared(FileBatchQueue& queue, RunOutbox& outbox, std::stop_token stop,
    const std::string& reopenStart, const std::function<void(const std::string&)>& beforeScan,
    const std::function<void()>& whilePaused)
    : queue(queue)
    , outbox(outbox)
    , stop(std::move(stop))
    , reopenStart(reopenStart)
    , beforeScan(beforeScan)
    , whilePaused(whilePaused)
{
}

ScanWorker::ScanWorker(const SearchRequest& request, const Shared& shared)
    : shared(shared)
    , buffers(SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, LargeFileBufferSize))
    , scanner(buffers, LargeFileBufferSize - 1)
{
    scanner.setSearch(request.text, request.type, request.letterCase);
    scanner.keepGoing = [this] {
        if (this->shared.stop.stop_requested()) {
            stopped = true;
            return false;
        }
        // Once another range of a shared file has found the text, the rest need no search.
        return !(sharing && sharing->found.load(std::memory_order_relaxed));
    };
    scanner.shareRest = [this](const FileScanner::FileRange& rest) { return shareRest(rest); };
    scanner.onProblem = [this](ScanProblem kind, const std::string& path) {
        this->shared.outbox.addProblem(kind, path);
    };
    scanner.waitsForDescriptors = true;
}

void ScanWorker::scanUntilDrained(DirectoryReopener* directories)
{
    while (shared.queue.pop(batch))
        scanBatch(directories);
}

bool ScanWorker::scanOneQueued(DirectoryReopener* directories)
{
    if (!shared.queue.tryPop(batch))
        return false;
    scanBatch(directories);
    batch.clear();
    return true;
}

void ScanWorker::scanBatch(DirectoryReopener* directories)
{
    if (batch.sharedFile()) {
        scanRange(directories);
    } else {
        // Without a descriptor of the directory its files are opened by their whole paths.
        int directory = batch.directory();
        if (directory < 0 && directories != nullptr)
            directory = directories->open(batch.directoryPath());
        for (std::size_t index = 0; index < batch.size(); ++index) {
            // A directory's files may be few but big. Once the walk has handed on its last
            // batch, a worker that waits gets the second half of what this one still holds.
            const std::size_t left = batch.size() - index;
            if (left >= 2 && shared.queue.isFinished() && shared.queue.hasWaitingWorker()) {
                batch.moveFilesFrom(index + (left + 1) / 2, rest);
                if (!shared.queue.offer(rest))
                    batch.takeBack(rest);
            }
            if (!scan(index, directory))
                break;
        }
    }
    shared.outbox.handOver(found);
}

// False once the run is cancelled; a file whose scan the cancel cut short counts nowhere.
bool ScanWorker::scan(std::size_t index, int directory)
{
    if (!shared.outbox.waitWhilePaused(shared.whilePaused))
        return false;
    name.assign(batch.path(index));
    stopped = false;
    if (shared.beforeScan)
        shared.beforeScan(name);
    const bool holds = directory >= 0 ? scanner.containsText(name, directory, batch.name(index))
                                      : scanner.containsText(name, AT_FDCWD, batch.nameInDirectory(index));
    const bool cutShort = stopped;
    if (sharing)
        endRange(holds);
    else if (!cutShort && !scanner.leftOutLastFile())
        count(name, holds);
    return !cutShort;
}

void ScanWorker::scanRange(DirectoryReopener* directories)
{
    sharing = batch.sharedFile();
    stopped = !shared.outbox.waitWhilePaused(shared.whilePaused);
    FileScanner::FileRange range = batch.range();
    FileDescriptor ownHandle;
    if (!stopped && range.fileHandle < 0) {
        ownHandle = openSharedFile(*sharing, directories);
        if (!ownHandle) {
            // Gone or replaced since the range was handed on: what is left of it cannot be read.
            if (!sharing->notReopened.exchange(true))
                shared.outbox.addProblem(ScanProblem::Open, sharing->path);
            endRange(false);
            return;
        }
        range.fileHandle = ownHandle.get();
    }
    endRange(!stopped && scanner.rangeContainsText(range));
}

FileDescriptor ScanWorker::openSharedFile(const SharedFile& file, DirectoryReopener* directories) const
{
    int directory = AT_FDCWD;
    const char* fileName = file.path.c_str();
    const std::size_t slash = file.path.rfind('/');
    if (directories != nullptr && slash != std::string::npos) {
        const int opened = directories->open(std::string_view(file.path).substr(0, slash + 1));
        if (opened >= 0) {
            directory = opened;
            fileName += slash + 1;
        }
    }
    FileDescriptor fileHandle(::openat(directory, fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (!fileHandle || ::fstat(fileHandle.get(), &status) != 0 || status.st_dev != file.device || status.st_ino != file.inode)
        return {};
    return fileHandle;
}

// A big file's rest is split only while a worker waits for work, the part it gets being at
// least LeastSharedPart; its range may be split again in turn.
off_t ScanWorker::shareRest(const FileScanner::FileRange& rest)
{
    const off_t last = std::min(rest.end, rest.fileSize);
    if (last - rest.begin < 2 * LeastSharedPart || !shared.queue.hasWaitingWorker())
        return rest.end;
    // Where the workers have tables of their own, the taker opens the file itself.
    const bool reopens = !shared.reopenStart.empty();
    int fileHandle = -1;
    if (!reopens) {
        fileHandle = fcntl(rest.fileHandle, F_DUPFD_CLOEXEC, 0);
        if (fileHandle < 0)
            return rest.end;
    }
    if (!sharing) {
        struct stat status {};
        if (reopens && ::fstat(rest.fileHandle, &status) != 0)
            return rest.end;
        sharing = std::make_shared<SharedFile>(name);
        sharing->device = status.st_dev;
        sharing->inode = status.st_ino;
    }
    const off_t middle = rest.begin + (last - rest.begin) / 2;
    sharing->rangesLeft.fetch_add(1, std::memory_order_relaxed);
    FileBatch part;
    part.holdRange(sharing, {fileHandle, rest.fileSize, middle, rest.end});
    if (!shared.queue.offer(part)) {
        sharing->rangesLeft.fetch_sub(1, std::memory_order_relaxed);
        return rest.end;
    }
    return middle;
}

void ScanWorker::endRange(bool foundHere)
{
    SharedFile& file = *sharing;
    if (foundHere)
        file.found.store(true, std::memory_order_relaxed);
    if (stopped)
        file.cutShort.store(true, std::memory_order_relaxed);
    // The release orders this range's result before the count; the last range's acquire sees all.
    if (file.rangesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const bool foundAnywhere = file.found.load(std::memory_order_relaxed);
        if (foundAnywhere || !file.cutShort.load(std::memory_order_relaxed))
            count(file.path, foundAnywhere);
    }
    sharing.reset();
}

void ScanWorker::count(const std::string& path, bool foundHere)
{
    filesDone.store(filesDone.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (foundHere) {
        hitsFound.store(hitsFound.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        found.push_back(path);
    }
}
