#pragma once

#include <QString>

class TrackInfo;

// One row of the track list: the entry's key and the row's own sort key. The other cells
// show the entry's fields as they are now. A fill gives the row the album-artist sort key; a
// refresh after an edit gives it the shorter disc-and-track key.
struct TrackRow {
    enum Column { Key, Artist, Album, TrkSort, Cd, Trk, Genre, Title, FileSize, ColumnCount };

    QString RowKey;
    QString SortKey;

    static TrackRow FromTrack(const TrackInfo &track);
    // The refresh after an edit.
    void Refresh(const TrackInfo &track);

    // The text shown in a column; without the entry only the key and the sort key show.
    QString Text(int column, const TrackInfo *track) const;

    // Album artist, album and track: the order in which a fill lists its rows.
    static QString LibrarySortKey(const TrackInfo &track);
    // Disc and track: the key a row gets when it is refreshed after an edit.
    static QString EditSortKey(const TrackInfo &track);

    static bool SortsBefore(const TrackRow &a, const TrackRow &b);
};
