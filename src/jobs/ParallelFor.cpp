#include "ParallelFor.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// What the calling thread and its helpers share: the next chunk to take, and how many helpers
// are still at work.
struct Chunks {
    Chunks(std::size_t count, std::size_t chunk, const std::function<void(std::size_t, std::size_t)> &work)
        : count(count), chunk(chunk), work(work)
    {
    }

    std::size_t count;
    std::size_t chunk;
    const std::function<void(std::size_t, std::size_t)> &work;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable helpersDone;
    int helpers = 0;

    void takeUntilDone()
    {
        for (;;) {
            const std::size_t from = next.fetch_add(chunk);
            if (from >= count)
                return;
            work(from, std::min(count, from + chunk));
        }
    }
};

} // namespace

void ParallelFor(std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t from, std::size_t to)> &work)
{
    ParallelFor(*QThreadPool::globalInstance(), count, chunk, work);
}

void ParallelFor(QThreadPool &pool, std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t from, std::size_t to)> &work)
{
    if (count == 0)
        return;
    chunk = std::max<std::size_t>(chunk, 1);
    // Shared, not on this stack: a helper still unlocks the mutex after it has said it is done.
    const auto shared = std::make_shared<Chunks>(count, chunk, work);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    // The calling thread is one of the workers: the pool lends the others.
    const std::size_t wanted = std::min<std::size_t>(chunks, static_cast<std::size_t>(pool.maxThreadCount())) - 1;
    for (std::size_t i = 0; i < wanted; ++i) {
        {
            const std::lock_guard lock(shared->mutex);
            ++shared->helpers;
        }
        // Only a thread free now is taken: the work must not wait for a busy pool.
        const bool started = pool.tryStart([shared] {
            shared->takeUntilDone();
            const std::lock_guard lock(shared->mutex);
            if (--shared->helpers == 0)
                shared->helpersDone.notify_all();
        });
        if (!started) {
            const std::lock_guard lock(shared->mutex);
            --shared->helpers;
            break;
        }
    }
    shared->takeUntilDone();
    std::unique_lock lock(shared->mutex);
    shared->helpersDone.wait(lock, [&shared] { return shared->helpers == 0; });
}
