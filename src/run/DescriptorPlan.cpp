#include "run/DescriptorPlan.h"

#include "run/ThreadCount.h"
#include "walk/DescriptorBudget.h"

#include <algorithm>

namespace {

// Batches queued per worker: enough that a worker never waits for the walk while it is ahead,
// few enough that the waiting paths stay a few hundred kilobytes.
constexpr std::size_t BatchesPerWorker = 4;

// What the rest of the program may hold meanwhile: the window's own, the viewer's file, the
// threads of the toolkit.
std::size_t reserveOf(std::size_t descriptorsLeft)
{
    return 16 + descriptorsLeft / 8;
}

std::size_t heldByThreads(unsigned threads)
{
    const ThreadPlan split = planThreads(threads);
    return 3 * std::size_t{split.scanning} + 6 * std::size_t{split.walking} + 1;
}

// A reserve of its own, which the command line at a limit of a few descriptors cannot give.
int chainBudgetOf(std::size_t descriptorsLeft)
{
    const std::size_t held = descriptorsLeft / 8 + 2; // the reserve, the start and the one more
    const std::size_t kept = descriptorsLeft > held ? descriptorsLeft - held : 1;
    return static_cast<int>(std::clamp<std::size_t>(kept, 1, DescriptorBudget::OneThreadLimit));
}

} // namespace

DescriptorPlan planDescriptors(unsigned threads, std::size_t descriptorsLeft)
{
    const std::size_t reserve = reserveOf(descriptorsLeft);
    const std::size_t usable = descriptorsLeft > reserve ? descriptorsLeft - reserve : 0;
    // The threads take half at most, so that the queue and the walk keep room to work in.
    while (threads > 1 && heldByThreads(threads) > usable / 2)
        --threads;
    DescriptorPlan plan;
    plan.chainBudget = chainBudgetOf(descriptorsLeft);
    if (threads < 2)
        return plan;
    const std::size_t rest = usable - heldByThreads(threads);
    plan.threads = threads;
    plan.queuedBatches = std::clamp<std::size_t>(rest / 2, 1, BatchesPerWorker * planThreads(threads).scanning);
    plan.walkBudget = static_cast<int>(std::min<std::size_t>(rest - plan.queuedBatches,
        DescriptorBudget::ThreadsLimit));
    return plan;
}
