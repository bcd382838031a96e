#pragma once

#include <condition_variable>
#include <mutex>

// Holds the sync's thread at a known point until the test's thread lets it go. The hold is
// bounded: a test that never lets go fails instead of hanging.
class SyncHold {
public:
    // On the sync's thread: says it is here and waits to be let go.
    void Reach();
    // On the test's thread: runs its events until the sync is held (at most ms), then once
    // more, so everything the sync reported before it stopped has arrived.
    bool WaitHeld(int ms = 30000);
    void Release();
    bool Held();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};
