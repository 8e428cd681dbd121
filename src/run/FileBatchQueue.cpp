/*
 * Passes batches from producers to workers under one mutex, with a condition for each direction,
 * and recycles emptied batches through a list of spares. push and offer differ only in waiting,
 * and both end in queue; pop and tryPop both end in take. The count of waiting workers decides
 * when a finished queue is truly drained.
 */
#include "run/FileBatchQueue.h"

#include <utility>

FileBatchQueue::FileBatchQueue(std::size_t capacity, std::stop_token stop)
    : capacity(capacity)
    , stop(std::move(stop))
{
}

void FileBatchQueue::setWorkerCount(std::size_t count)
{
    {
        const std::lock_guard lock(mutex);
        workerCount = count;
    }
    // Fewer workers may leave the queue drained for those waiting.
    notEmpty.notify_all();
}

bool FileBatchQueue::push(FileBatch& batch)
{
    std::unique_lock lock(mutex);
    notFull.wait(lock, [this] { return stop.stop_requested() || batches.size() < capacity; });
    return queue(batch, lock);
}

bool FileBatchQueue::offer(FileBatch& batch)
{
    std::unique_lock lock(mutex);
    if (batches.size() >= capacity)
        return false;
    return queue(batch, lock);
}

// Entered with the lock held and room in the queue; on success it releases the lock before
// notifying, so the woken thread need not wait for it.
bool FileBatchQueue::queue(FileBatch& batch, std::unique_lock<std::mutex>& lock)
{
    if (stop.stop_requested())
        return false;
    batches.push_back(std::move(batch));
    if (spares.empty()) {
        batch = FileBatch();
    } else {
        batch = std::move(spares.back());
        spares.pop_back();
    }
    lock.unlock();
    notEmpty.notify_one();
    return true;
}

bool FileBatchQueue::pop(FileBatch& batch)
{
    // Clearing closes descriptors, so it is done before the lock is taken.
    batch.clear();
    std::unique_lock lock(mutex);
    giveBack(batch);
    waitingWorkers.fetch_add(1, std::memory_order_relaxed);
    // With 4 workers, the fourth to arrive at a finished, empty queue completes the count and must
    // wake the other three, as no batch will.
    if (isDrained())
        notEmpty.notify_all();
    notEmpty.wait(lock, [this] { return stop.stop_requested() || !batches.empty() || isDrained(); });
    if (stop.stop_requested() || batches.empty())
        return false; // every worker leaves waiting, so none finds it drained too soon
    waitingWorkers.fetch_sub(1, std::memory_order_relaxed);
    take(batch, lock);
    return true;
}

bool FileBatchQueue::tryPop(FileBatch& batch)
{
    batch.clear();
    std::unique_lock lock(mutex);
    if (stop.stop_requested() || batches.empty())
        return false;
    // Given back only once a batch is certain to replace it, so a caller that gets false keeps its
    // storage.
    giveBack(batch);
    take(batch, lock);
    return true;
}

// The emptied batch's storage goes to the spares, for the walk's next batch.
void FileBatchQueue::giveBack(FileBatch& batch)
{
    if (spares.size() < capacity + 1)
        spares.push_back(std::move(batch));
}

void FileBatchQueue::take(FileBatch& batch, std::unique_lock<std::mutex>& lock)
{
    batch = std::move(batches.front());
    batches.pop_front();
    lock.unlock();
    notFull.notify_one();
}

void FileBatchQueue::finish()
{
    {
        // Set under the mutex, or a worker between testing its condition and falling asleep could
        // miss the notification.
        const std::lock_guard lock(mutex);
        finished = true;
        walkDone.store(true, std::memory_order_relaxed);
    }
    notEmpty.notify_all();
}
