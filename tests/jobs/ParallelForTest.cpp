/*
 * Checks that ParallelFor cuts a count of items into half-open ranges and hands each item to the
 * callback once, whatever the count and chunk size. Two further tests look at which threads do the
 * work: the calling thread alone while the pool's one thread is blocked, and a second thread as
 * well when the pool has one free. Both record thread ids inside the callback and use condition
 * variables with time limits, so that the outcome does not hang on lucky timing.
 */
#include "jobs/ParallelFor.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Split {
    std::size_t count;
    std::size_t chunk;
};

class ParallelForCounts : public ::testing::TestWithParam<Split> {};

} // namespace

TEST_P(ParallelForCounts, TakesEveryItemExactlyOnce)
{
    const Split split = GetParam();
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    std::vector<std::atomic<int>> seen(split.count);
    ParallelFor(pool, split.count, split.chunk, [&](std::size_t from, std::size_t to) {
        // A failed ASSERT leaves only this callback; the items of that range then stay at zero and
        // the loop below reports them too.
        ASSERT_LT(from, to);
        ASSERT_LE(to - from, std::max<std::size_t>(split.chunk, 1));
        for (std::size_t i = from; i < to; ++i)
            ++seen[i];
    });
    for (std::size_t i = 0; i < split.count; ++i)
        ASSERT_EQ(seen[i].load(), 1) << "item " << i;
}

// With no items the callback must not run, as an empty range would fail its first check. Nine
// items by eight need at least two ranges, and a chunk of 0 counts as 1, so Split{5, 0} gives five
// ranges of one item.
INSTANTIATE_TEST_SUITE_P(Counts, ParallelForCounts,
                         ::testing::Values(Split{0, 8}, Split{1, 8}, Split{7, 8}, Split{8, 8},
                                           Split{9, 8}, Split{10000, 64}, Split{5, 0}));

TEST(ParallelFor, EndsOnTheCallingThreadWhenThePoolIsBusy)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> blockerRunning{false};
    pool.start([&] {
        blockerRunning = true;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    // The pool's only thread must be inside the blocker before ParallelFor starts, or it could
    // still take a chunk.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!blockerRunning && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(blockerRunning);

    std::set<std::thread::id> threads;
    std::size_t items = 0;
    ParallelFor(pool, 100, 10, [&](std::size_t from, std::size_t to) {
        threads.insert(std::this_thread::get_id());
        items += to - from;
    });
    EXPECT_EQ(items, 100u);
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});

    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // The blocker uses the mutex and condition variable by reference, and these are destroyed
    // before the pool, so it must have ended by here.
    pool.waitForDone();
}

TEST(ParallelFor, LendsFreePoolThreads)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    // Each chunk waits (boundedly) until a second thread has taken one: with only the calling
    // thread at work, the count of threads stays at one.
    std::mutex mutex;
    std::condition_variable arrived;
    std::set<std::thread::id> threads;
    ParallelFor(pool, 2, 1, [&](std::size_t, std::size_t) {
        std::unique_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        arrived.notify_all();
        // Waiting gives up the lock, which lets the second thread in to add its id.
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return threads.size() >= 2; });
    });
    EXPECT_EQ(threads.size(), 2u);
}
