#pragma once

#include "library/TrackKey.h"

#include <QtGlobal>

// One row of the track list: the entry's key and the row's own sort key, held as the numbers
// of its two parts, head + tail, in the list's texts (TrackRows). The other cells show the
// entry's fields as they are now.
struct TrackRow {
    enum Column { Key, Artist, Album, TrkSort, Cd, Trk, Genre, Title, FileSize, ColumnCount };

    TrackKey RowKey;
    quint32 SortHead = 0;
    quint32 SortTail = 0;
};
