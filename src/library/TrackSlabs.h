#pragma once

#include "TrackInfo.h"
#include "platform/HugePageAllocator.h"

#include <cstddef>
#include <vector>

// The records of the library's collection, kept in slabs: a few large blocks instead of a
// heap block each. A big library's slabs are huge-page memory (a million records fill about
// 130 MB, which in small pages costs a page fault every thirty records as the library loads);
// a small library's stay on the heap. A record keeps its place while it is held; the place of
// a removed record goes to the next record added.
class TrackSlabs {
public:
    TrackSlabs() = default;
    TrackSlabs(const TrackSlabs &) = delete;
    TrackSlabs &operator=(const TrackSlabs &) = delete;
    TrackSlabs(TrackSlabs &&) = default;
    TrackSlabs &operator=(TrackSlabs &&) = default;

    // Moves the record into a free place and returns it.
    TrackInfo *Add(TrackInfo &&record);
    // Empties the record (its texts are let go) and frees its place.
    void Remove(TrackInfo *record);

private:
    using Slab = std::vector<TrackInfo, HugePageAllocator<TrackInfo>>;
    // Slabs on the heap double from the first size; once that would reach a huge page, each
    // slab fills four huge pages.
    static constexpr std::size_t kFirstSlab = 256;
    static constexpr std::size_t kLargestSlab = 4 * HugePageBlock::kHugePage / sizeof(TrackInfo);

    static std::size_t roomAfter(std::size_t room);

    std::vector<Slab> slabs_;
    std::vector<TrackInfo *> free_;
};
