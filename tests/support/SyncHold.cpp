/*
 * Parks one thread on a condition variable while another watches and frees it, through two flags
 * that share a mutex.
 */
#include "SyncHold.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <chrono>

void SyncHold::Reach()
{
    std::unique_lock<std::mutex> lock(mutex_);
    held_ = true;
    changed_.notify_all();
    // Waiting frees the mutex for Held and Release. A Release that came first leaves released_
    // true, so the wait ends at once.
    changed_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
}

bool SyncHold::WaitHeld(int ms)
{
    const bool held = waitUntil([this] { return Held(); }, ms);
    QCoreApplication::processEvents();
    return held;
}

void SyncHold::Release()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

bool SyncHold::Held()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}
