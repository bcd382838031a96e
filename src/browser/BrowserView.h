#pragma once

#include "KeyedList.h"
#include "TrackColumnSet.h"

// What the library browser asks of the panel that shows it: the artist and album lists, and
// the layout of the track list, whose rows come from the browser's own model.
class BrowserView {
public:
    virtual ~BrowserView() = default;

    virtual KeyedList &Artists() = 0;
    virtual KeyedList &Albums() = 0;
    // The track list shows the column set of the mode, its columns fitted to the rows.
    virtual void ShowTrackColumns(TrackColumnSet::Mode mode) = 0;
    // The rows' texts changed: the columns the user has not sized fit them again.
    virtual void FitTrackColumns() = 0;
    // An editor works on the selected rows: the track list takes no clicks meanwhile.
    virtual void SetTrackListEnabled(bool enabled) = 0;
};
