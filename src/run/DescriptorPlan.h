#pragma once

#include <cstddef>

// How a run on threads shares out the descriptors the process may still open, so that it never
// needs more than there are: a thread that scans holds up to three at once (its batch's
// directory, the part of it handed over, the file it scans; with a table of its own, the start,
// the directory and the file there), a walk thread up to six (the directory it lists and one
// it opens on the way, its batch, and as a scanner three more). A reserve stays for the rest of
// the program; of what the threads leave, half goes to the batches in the queue (one each), half
// to the directories the walk keeps open for waiting subdirectories. Too few descriptors for
// the threads asked for means fewer threads, and too few for two a run on the calling thread
// alone, whose walk holds the start, the levels of its chain and one more (a level it enters or
// climbs to, the file it scans, an ignore file it reads): its chain keeps what that leaves, down
// to one level, with which it still walks the whole tree, reopening each level through "..".
struct DescriptorPlan {
    unsigned threads = 1; // at most those asked for
    std::size_t queuedBatches = 0;
    int walkBudget = 0;  // for ParallelWalk::setDescriptorBudget
    int chainBudget = 1; // for the walk on the calling thread (TRunDirs::setDescriptorBudget)
};

DescriptorPlan planDescriptors(unsigned threads, std::size_t descriptorsLeft);
