#pragma once

#include <atomic>

// The directories a walk keeps open for later, besides the one it lists: a walk keeps a
// descriptor while the budget has room, and past it closes one and later reopens that
// directory by its own route (each walker tells its route and why). The bounds that follow:
// - the one-thread walk (DirectoryChain, OneThreadLimit or the descriptor plan's share, at
//   least 1) holds the start and the deepest levels below it, at most limit + 1 descriptors
//   however deep the tree, one more for a moment while it enters or climbs;
// - the walk on threads (ParallelWalk, ThreadsLimit or the descriptor plan's share) holds at
//   most limit + 3 × threads + 2: the limit (each thread checks it before it keeps one, so
//   together they may pass it by one per thread), the start twice (the chain that opened it and
//   the walk's copy), and per thread the directory it lists and one it opens on the way.
// Keeping every directory open instead would run out of descriptors (1024 by default) in a deep
// or wide enough tree.
class DescriptorBudget {
public:
    static constexpr int OneThreadLimit = 32;
    static constexpr int ThreadsLimit = 256;

    explicit DescriptorBudget(int limit)
        : limit_(limit)
    {
    }
    DescriptorBudget(const DescriptorBudget&) = delete;
    DescriptorBudget& operator=(const DescriptorBudget&) = delete;

    void setLimit(int limit) { limit_ = limit; }
    int limit() const { return limit_; }
    bool hasRoom() const { return held.load(std::memory_order_relaxed) < limit_; }
    void take() { held.fetch_add(1, std::memory_order_relaxed); }
    void giveBack() { held.fetch_sub(1, std::memory_order_relaxed); }

private:
    int limit_;
    std::atomic<int> held{0};
};
