#pragma once

#include "TrackRow.h"

#include <vector>

class TrackRows;

// The order of track rows by sort key (head + tail) in TextOrder, equal keys keeping their
// order.
//
// The rows share a few thousand head and tail texts, so those are ranked once and each row
// gets one number made of its ranks and its place; the rows are sorted by that number. The
// ranks give the order of the joined keys as long as no head, letter case ignored, starts
// another, longer one (where the tail of the shorter would be compared with the rest of the
// longer one's head); when one does, the joined keys are ranked as texts instead.
class TrackSortOrder {
public:
    // Works out the order of the rows (the rows themselves are left as they are).
    explicit TrackSortOrder(const TrackRows &rows);

    // The rows are in order already.
    bool InOrder() const { return inOrder_; }
    // Puts the rows (those given above) in order; gives each former row's new place.
    std::vector<int> Apply(TrackRows &rows) const;

    // A row with the number that orders it; the number's low bits hold its former place.
    struct RankedRow {
        quint64 order;
        TrackRow row;
    };

private:
    std::vector<RankedRow> sorted_;
    quint64 placeMask_ = 0;
    bool inOrder_ = false;
};
