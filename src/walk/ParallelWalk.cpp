#include "walk/ParallelWalk.h"

#include "walk/DirListing.h"
#include "walk/DirectoryChain.h"
#include "walk/PathUtils.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

ParallelWalk::OpenDir::OpenDir(int descriptor, dev_t device, std::atomic<int>& openCount)
    : descriptor(descriptor)
    , device(device)
    , openCount(openCount)
{
    ++openCount;
}

ParallelWalk::OpenDir::~OpenDir()
{
    --openCount;
    if (descriptor >= 0)
        ::close(descriptor);
}

void ParallelWalk::Run(std::string_view Mask, const std::string& StartDir, bool subdirs,
    const std::vector<Visitor*>& visitors)
{
    // Opened as TRunDirs opens it: the start directory must open, a directory part of the
    // mask that leads nowhere lists nothing.
    DirectoryChain start;
    start.start(StartDir);
    DirStr first;
    std::string nameMask;
    SplitPath(ExpandPath(StartDir, Mask), first, nameMask);
    if (Mask.find('/') != std::string_view::npos)
        start.start(first, DirectoryChain::Unopened::ListsNothing);
    const int descriptor = start.current() < 0 ? -1 : ::fcntl(start.current(), F_DUPFD_CLOEXEC, 0);
    struct stat status {};
    if (descriptor >= 0)
        ::fstat(descriptor, &status);
    root = std::make_shared<OpenDir>(descriptor, status.st_dev, openDirectories);
    startPath = first;
    matcher = MaskMatcher(nameMask);
    iterateSubDirs = subdirs;
    stack.clear();
    stack.push_back(Pending{nullptr, std::string(), first});
    busy = 0;
    stopped = false;

    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < visitors.size(); ++i)
        threads.emplace_back([this, visitor = visitors[i]] {
            pthread_setname_np(pthread_self(), "rummage walk");
            walkThread(*visitor);
        });
    if (!visitors.empty())
        walkThread(*visitors.front());
    for (std::thread& thread : threads)
        thread.join();
    stack.clear();
    root.reset();
}

void ParallelWalk::walkThread(Visitor& visitor)
{
    visitor.threadStarts();
    std::vector<Pending> found;
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopped || !stack.empty() || busy == 0; });
        if (stopped || stack.empty())
            break;
        Pending item = std::move(stack.back());
        stack.pop_back();
        ++busy;
        lock.unlock();
        const bool goOn = process(visitor, item, found);
        item.parent.reset();
        lock.lock();
        --busy;
        if (!goOn)
            stopped = true;
        // Pushed so that the first listed is taken first, as one thread would.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            stack.push_back(std::move(*it));
        found.clear();
        changed.notify_all();
    }
    lock.unlock();
    changed.notify_all();
    visitor.threadEnds();
}

// False once the visitor stopped the walk.
bool ParallelWalk::process(Visitor& visitor, Pending& item, std::vector<Pending>& found)
{
    thread_local DirListing listing;
    thread_local TSearchRec record;
    std::shared_ptr<OpenDir> directory = root;
    if (item.parent) {
        const DirectoryChain::Opened opened =
            DirectoryChain::openSubdirectory(item.parent->descriptor, item.parent->device, item.name.c_str());
        if (opened.pseudo)
            return true;
        directory = std::make_shared<OpenDir>(opened.descriptor, opened.device, openDirectories);
        item.parent.reset();
    } else if (item.path.size() > startPath.size()) {
        directory = openBelowStart(item.path);
        if (!directory)
            return true;
    }
    if (!visitor.processDir(item.path))
        return false;
    listing.read(directory->descriptor);
    for (const DirListing::Entry entry : listing) {
        if (entry.kind == DirListing::EntryKind::Directory) {
            if (!iterateSubDirs)
                continue;
            // Over the budget the subdirectory waits without its parent's descriptor.
            const bool keepParent = openDirectories.load() < descriptorBudget;
            found.push_back(Pending{keepParent ? directory : nullptr, std::string(entry.name),
                item.path + std::string(entry.name) + "/"});
            continue;
        }
        if (!matcher.matches(entry.name))
            continue;
        record.assign(item.path, entry.name, directory->descriptor);
        if (!visitor.foundFile(record.Path(), record))
            return false;
    }
    listing.clear();
    return true;
}

// Opens a directory below the start one name at a time, each relative to the one before and by
// the same rules as a directory met during the walk, holding two descriptors at most. Null when
// the way leads into a pseudo file system (not entered); a directory that cannot be opened
// lists nothing, as in the walk.
std::shared_ptr<ParallelWalk::OpenDir> ParallelWalk::openBelowStart(const DirStr& path)
{
    std::shared_ptr<OpenDir> current = root;
    std::size_t at = startPath.size();
    while (at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string name = path.substr(at, slash - at);
        at = slash + 1;
        if (current->descriptor < 0)
            return current;
        const DirectoryChain::Opened opened =
            DirectoryChain::openSubdirectory(current->descriptor, current->device, name.c_str());
        if (opened.pseudo)
            return nullptr;
        current = std::make_shared<OpenDir>(opened.descriptor, opened.device, openDirectories);
    }
    return current;
}
