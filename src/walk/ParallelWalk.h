#pragma once

#include "base/DirStr.h"
#include "base/FileDescriptor.h"
#include "match/MaskMatcher.h"
#include "walk/DescriptorBudget.h"
#include "walk/DirListing.h"
#include "walk/TSearchRec.h"
#include "walk/ThreadFailure.h"
#include "walk/WalkFilter.h"

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// A walk for one file mask spread over threads: the threads share a stack of directories still
// to list, each takes one, reports it and its matching files to its own visitor, goes on with
// its first subdirectory and puts the others on the stack for whichever thread is free. Every directory and file that
// TRunDirs reports is reported once, by the same rules (hidden names, links and other
// entries dropped, a pseudo file system not entered, each directory opened relative to its
// parent without following a link), but in no fixed order across threads.
//
// Threads: the calling thread and one more per further visitor, each with its visitor and its
// ThreadState alone. mutex guards the stack and busy; it is held only to take a directory and
// to put back the subdirectories found, never while a directory is opened or listed or a
// visitor is called, and no other lock is taken under it. The walk is over when the stack is
// empty and no thread lists (busy == 0), or when the stop is requested: every wait wakes on it.
// A directory waiting on the stack keeps its parent's descriptor (shared, OpenDir) while the
// walk's DescriptorBudget has room (it tells the bound); past it, it waits by its path.
class ParallelWalk {
public:
    // Called on one walk thread only.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void threadStarts() {}
        virtual void threadEnds() {}
        // dir ends in "/".
        virtual void processDir(const DirStr& dir) = 0;
        virtual void foundFile(const std::string& path, const TSearchRec& record) = 0;
        // After processDir: the directory could not be opened (error; for want of descriptors,
        // even after waiting for one), though it had not gone, so nothing in it was reported.
        virtual void dirNotOpened(const DirStr&, int /*error*/) {}
    };

    // Runs one thread per visitor, the calling thread being the first, until the tree is
    // walked or stop is requested: each thread then reports nothing more once its report under
    // way returns. A thread that cannot be started leaves its visitor out, the others walk the
    // whole tree. Throws std::system_error, before any report, when StartDir (absolute) cannot
    // be opened; rethrows, once every thread has ended, the first exception of a visitor or of
    // the walk on any thread, which stops the other threads as a stop would.
    void Run(std::string_view Mask, const std::string& StartDir, bool subdirs,
        const std::vector<Visitor*>& visitors, std::stop_token stop = {});

    // Directories that waiting subdirectories keep open (see above); DescriptorBudget::ThreadsLimit
    // unless set.
    void setDescriptorBudget(int limit) { budget.setLimit(limit); }
    // Leaves folders and files out of the walk; null leaves nothing out. Outlives Run.
    void setFilter(WalkFilter* walkFilter) { filter = walkFilter; }

private:
    // A directory kept open while subdirectories listed from it wait to be opened.
    struct OpenDir {
        OpenDir(int descriptor, dev_t device, DescriptorBudget& budget);
        ~OpenDir();
        OpenDir(const OpenDir&) = delete;
        OpenDir& operator=(const OpenDir&) = delete;
        FileDescriptor descriptor;
        dev_t device;
        DescriptorBudget& budget;
    };
    struct Pending {
        std::shared_ptr<OpenDir> parent; // null: the start, or one opened from the start by path
        std::string name;
        DirStr path;                // ends in "/"
        IgnoreScope::Pointer scope; // the parent's, with a filter
    };

    // What one walk thread reuses from directory to directory, so that listing one allocates
    // nothing once the thread is going.
    struct ThreadState {
        DirListing listing;
        TSearchRec record;
        std::vector<Pending> found; // subdirectories of the directory being listed
    };

    void walkThread(Visitor& visitor, const std::stop_token& stop, ThreadFailure& failure);
    void walk(Visitor& visitor, const std::stop_token& stop);
    void process(Visitor& visitor, Pending& item, ThreadState& state, const std::stop_token& stop);
    std::shared_ptr<OpenDir> openBelowStart(const DirStr& path, int& error);

    std::shared_ptr<OpenDir> root;
    int rootError = 0; // why root has no descriptor
    DirStr startPath;
    DescriptorBudget budget{DescriptorBudget::ThreadsLimit};
    MaskMatcher matcher{""};
    bool iterateSubDirs = true;
    WalkFilter* filter = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Pending> stack; // guarded by mutex
    std::size_t busy = 0;       // guarded by mutex: threads listing, which may put more on the stack
};
