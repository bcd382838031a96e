#pragma once

#include "TrackInfo.h"
#include "platform/HugePageAllocator.h"

#include <cstddef>
#include <vector>

// Walks the library's entries in library order, past the places of removed ones. It holds
// a place, not an entry, so entries added or removed meanwhile do not upset it.
class TrackIterator {
public:
    // The records by key number, a removed one's place empty.
    using Slots = std::vector<TrackInfo *, HugePageAllocator<TrackInfo *>>;

    TrackIterator(const Slots *records, size_t at) : slots_(records), at_(at) { skipRemoved(); }
    const TrackInfo &operator*() const { return *(*slots_)[at_]; }
    const TrackInfo *operator->() const { return (*slots_)[at_]; }
    TrackIterator &operator++()
    {
        ++at_;
        skipRemoved();
        return *this;
    }
    bool operator==(const TrackIterator &other) const { return at_ == other.at_; }

private:
    void skipRemoved()
    {
        while (at_ < slots_->size() && !(*slots_)[at_])
            ++at_;
    }

    const Slots *slots_;
    size_t at_;
};
