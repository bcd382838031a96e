#include "TrackSlabs.h"

TrackInfo *TrackSlabs::Add(TrackInfo &&record)
{
    if (!free_.empty()) {
        TrackInfo *place = free_.back();
        free_.pop_back();
        *place = std::move(record);
        return place;
    }
    // A slab is filled up to the room it was made with and never grows, so records stay put.
    if (slabs_.empty() || slabs_.back().size() == slabs_.back().capacity()) {
        const std::size_t room = slabs_.empty() ? kFirstSlab : roomAfter(slabs_.back().capacity());
        slabs_.emplace_back().reserve(room);
    }
    return &slabs_.back().emplace_back(std::move(record));
}

std::size_t TrackSlabs::roomAfter(std::size_t room)
{
    const std::size_t doubled = room * 2;
    return doubled * sizeof(TrackInfo) < HugePageBlock::kHugePage ? doubled : kLargestSlab;
}

void TrackSlabs::Remove(TrackInfo *record)
{
    *record = TrackInfo();
    free_.push_back(record);
}
