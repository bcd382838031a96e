#pragma once

#include <iterator>
#include <mutex>
#include <vector>

// What a job's thread makes for the owner thread: added there, taken here all at once, in the
// order it came.
template <typename T>
class HandOverQueue {
public:
    void Add(T item)
    {
        const std::lock_guard<std::mutex> locked(lock_);
        items_.push_back(std::move(item));
    }

    void AddAll(std::vector<T> items)
    {
        const std::lock_guard<std::mutex> locked(lock_);
        std::move(items.begin(), items.end(), std::back_inserter(items_));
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
