#pragma once

#include <iterator>
#include <mutex>
#include <vector>

// What a job's thread makes for the owner thread: added there, taken here all at once, in the
// order it came. Adding says whether the queue was empty: only then does the owner need a
// call to take it, since a call already on its way takes everything.
template <typename T>
class HandOverQueue {
public:
    bool Add(T item)
    {
        const std::lock_guard<std::mutex> locked(lock_);
        const bool wasEmpty = items_.empty();
        items_.push_back(std::move(item));
        return wasEmpty;
    }

    // Nothing to add leaves the queue as it is, and needs no call.
    bool AddAll(std::vector<T> items)
    {
        if (items.empty())
            return false;
        const std::lock_guard<std::mutex> locked(lock_);
        const bool wasEmpty = items_.empty();
        std::move(items.begin(), items.end(), std::back_inserter(items_));
        return wasEmpty;
    }

    std::vector<T> TakeAll()
    {
        std::vector<T> taken;
        const std::lock_guard<std::mutex> locked(lock_);
        taken.swap(items_);
        return taken;
    }

private:
    std::mutex lock_;
    std::vector<T> items_;
};
