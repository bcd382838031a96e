#pragma once

#include "TrackRow.h"

#include <vector>

class TrackRows;

// Sorts track rows by sort key (head + tail) in TextOrder, equal keys keeping their order.
//
// The rows share a few thousand head and tail texts, so those are ranked once and the rows
// are sorted by their ranks. That gives the order of the joined keys as long as no head,
// letter case ignored, starts another, longer one (where the tail of the shorter would be
// compared with the rest of the longer one's head); when one does, the joined keys are
// compared as texts.
class TrackSortOrder {
public:
    // Works out the order of the rows (the rows themselves are left as they are).
    explicit TrackSortOrder(const TrackRows &rows);

    // The rows are in order already.
    bool InOrder() const { return inOrder_; }
    // Puts the rows (those given above) in order; gives each former row's new place.
    std::vector<int> Apply(TrackRows &rows) const;

    // A row with its place in the order: folded head and tail ranks first, then the full
    // ones (heads equal but for case have one length, so the case of the head counts before
    // the tail's), then the row's former place.
    struct RankedRow {
        quint64 folded;
        quint64 full;
        quint32 from;
        TrackRow row;

        bool operator<(const RankedRow &other) const
        {
            if (folded != other.folded)
                return folded < other.folded;
            if (full != other.full)
                return full < other.full;
            return from < other.from;
        }
    };

private:
    std::vector<RankedRow> sorted_;
    bool inOrder_ = false;
};
