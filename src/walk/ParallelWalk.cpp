#include "walk/ParallelWalk.h"

#include "base/DescriptorWait.h"
#include "base/WakeOnStop.h"
#include "walk/DirListing.h"
#include "walk/DirectoryChain.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace {

// Other threads of the run give descriptors back: one short of them waits rather than skip.
DirectoryChain::Opened openSubdirectory(int parent, dev_t parentDevice, const char* name)
{
    DescriptorWait wait;
    DirectoryChain::Opened opened;
    do {
        opened = DirectoryChain::openSubdirectory(parent, parentDevice, name);
    } while (opened.descriptor < 0 && !opened.pseudo && wait.again(opened.error));
    return opened;
}

int duplicate(int descriptor, int& error)
{
    DescriptorWait wait;
    int copy = -1;
    do {
        copy = descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        error = descriptor < 0 ? EBADF : copy < 0 ? errno
                                                  : 0;
    } while (copy < 0 && wait.again(error));
    return copy;
}

} // namespace

ParallelWalk::OpenDir::OpenDir(int descriptor, dev_t device, DescriptorBudget& budget)
    : descriptor(descriptor)
    , device(device)
    , budget(budget)
{
    budget.take();
}

ParallelWalk::OpenDir::~OpenDir()
{
    budget.giveBack();
}

void ParallelWalk::Run(std::string_view Mask, const std::string& StartDir, bool subdirs,
    const std::vector<Visitor*>& visitors, std::stop_token stop)
{
    DirectoryChain start;
    DirStr first;
    std::string nameMask;
    start.startWalk(Mask, StartDir, first, nameMask);
    const int descriptor = duplicate(start.current(), rootError);
    if (start.current() < 0)
        rootError = start.currentError();
    struct stat status {};
    if (descriptor >= 0)
        ::fstat(descriptor, &status);
    root = std::make_shared<OpenDir>(descriptor, status.st_dev, budget);
    startPath = first;
    matcher = MaskMatcher(nameMask);
    iterateSubDirs = subdirs;
    stack.clear();
    stack.push_back(Pending{nullptr, std::string(), first, filter ? filter->startScope(first) : nullptr});
    busy = 0;

    // The walk's own stop, so that a walk thread that throws ends the others too.
    std::stop_source walkStop;
    const std::stop_callback forwardStop(stop, [&walkStop] { walkStop.request_stop(); });
    ThreadFailure failure(walkStop);
    const WakeOnStop wakeOnStop(walkStop.get_token(), mutex, {&changed});
    std::vector<std::jthread> threads;
    // The walk needs no thread but the calling one: those the system will not give (a limit on
    // processes) are done without, and their visitors hear nothing.
    try {
        for (std::size_t i = 1; i < visitors.size(); ++i)
            threads.emplace_back([this, &failure, visitor = visitors[i], token = walkStop.get_token()] {
                pthread_setname_np(pthread_self(), "rummage walk");
                walkThread(*visitor, token, failure);
            });
    } catch (const std::system_error&) {
    }
    if (!visitors.empty())
        walkThread(*visitors.front(), walkStop.get_token(), failure);
    for (std::jthread& thread : threads)
        thread.join();
    stack.clear();
    root.reset();
    failure.rethrow();
}

// The visitor hears its thread's end also when the walk threw, so that it lets go of what it
// holds on this thread.
void ParallelWalk::walkThread(Visitor& visitor, const std::stop_token& stop, ThreadFailure& failure)
{
    if (failure.guard([&visitor] { visitor.threadStarts(); }))
        failure.guard([&] { walk(visitor, stop); });
    failure.guard([&visitor] { visitor.threadEnds(); });
}

void ParallelWalk::walk(Visitor& visitor, const std::stop_token& stop)
{
    ThreadState state;
    std::vector<Pending>& found = state.found;
    Pending item;
    bool holding = false; // item is this thread's next directory, counted in busy
    std::unique_lock lock(mutex, std::defer_lock);
    for (;;) {
        if (!holding) {
            if (!lock.owns_lock())
                lock.lock();
            changed.wait(lock, [this, &stop] { return stop.stop_requested() || !stack.empty() || busy == 0; });
            if (stop.stop_requested() || stack.empty())
                break;
            item = std::move(stack.back());
            stack.pop_back();
            ++busy;
            lock.unlock();
        }
        process(visitor, item, state, stop);
        item.parent.reset();
        // The first subdirectory listed is this thread's next, as it would be on one thread, so
        // a deep chain is walked without a hand-over; only the others go on the stack.
        holding = !found.empty() && !stop.stop_requested();
        if (holding)
            item = std::move(found.front());
        const std::size_t kept = holding ? 1 : 0;
        if (found.size() > kept || !holding) {
            lock.lock();
            if (!holding)
                --busy;
            // Pushed so that the first listed is taken first, as one thread would.
            for (std::size_t i = found.size(); i > kept; --i)
                stack.push_back(std::move(found[i - 1]));
            changed.notify_all();
            if (holding)
                lock.unlock();
        }
        found.clear();
    }
    lock.unlock();
    changed.notify_all();
}

void ParallelWalk::process(Visitor& visitor, Pending& item, ThreadState& state, const std::stop_token& stop)
{
    DirListing& listing = state.listing;
    TSearchRec& record = state.record;
    std::shared_ptr<OpenDir> directory = root;
    int error = rootError;
    if (item.parent) {
        const DirectoryChain::Opened opened = openSubdirectory(item.parent->descriptor.get(), item.parent->device, item.name.c_str());
        if (opened.pseudo)
            return;
        directory = std::make_shared<OpenDir>(opened.descriptor, opened.device, budget);
        error = opened.error;
        item.parent.reset();
    } else if (item.path.size() > startPath.size()) {
        directory = openBelowStart(item.path, error);
        if (!directory)
            return;
    }
    visitor.processDir(item.path);
    if (stop.stop_requested())
        return;
    if (!directory->descriptor && !DirectoryChain::isGone(error))
        visitor.dirNotOpened(item.path, error);
    IgnoreScope::Pointer scope;
    if (filter)
        scope = filter->scopeOf(item.scope, directory->descriptor.get(), item.path);
    listing.setKeepsHidden(filter != nullptr);
    // Listed a part at a time, so that the files of a huge directory reach the scanners while
    // the rest is still being read.
    while (listing.readPart(directory->descriptor.get())) {
        if (filter)
            filter->sift(listing, scope, item.path, matcher, iterateSubDirs);
        for (const DirListing::Entry entry : listing) {
            if (entry.kind == DirListing::EntryKind::Directory) {
                if (!iterateSubDirs)
                    continue;
                // Over the budget the subdirectory waits without its parent's descriptor.
                const bool keepParent = budget.hasRoom();
                state.found.push_back(Pending{keepParent ? directory : nullptr, std::string(entry.name),
                    item.path + std::string(entry.name) + "/", scope});
                continue;
            }
            if (!matcher.matches(entry.name))
                continue;
            record.assign(item.path, entry.name, directory->descriptor.get());
            visitor.foundFile(record.Path(), record);
            if (stop.stop_requested())
                return;
        }
    }
}

// A directory that waits by its path has no open child to climb from (the one-thread chain
// climbs through ".." of the level below), so it is reopened from the start: one name at a
// time, each relative to the one before and by the same rules as a directory met during the
// walk, holding two descriptors at most. Null when the way leads into a pseudo file system (not
// entered); a directory that cannot be opened lists nothing, as in the walk; error then tells why.
std::shared_ptr<ParallelWalk::OpenDir> ParallelWalk::openBelowStart(const DirStr& path, int& error)
{
    std::shared_ptr<OpenDir> current = root;
    error = rootError;
    std::size_t at = startPath.size();
    while (at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string name = path.substr(at, slash - at);
        at = slash + 1;
        if (!current->descriptor)
            return current;
        const DirectoryChain::Opened opened = openSubdirectory(current->descriptor.get(), current->device, name.c_str());
        if (opened.pseudo)
            return nullptr;
        error = opened.error;
        current = std::make_shared<OpenDir>(opened.descriptor, opened.device, budget);
    }
    return current;
}
