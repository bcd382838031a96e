#pragma once

#include <QString>
#include <QtGlobal>

class TrackInfo;

// One row of the track list. The row keeps its own texts: a refresh after an edit sets them
// from the entry (with the shorter disc-and-track sort key) and leaves the size alone.
struct TrackRow {
    enum Column { Key, Artist, Album, TrkSort, Cd, Trk, Genre, Title, FileSize, ColumnCount };

    QString Cells[ColumnCount - 1];
    qint64 Size = 0;
    // TrkSort folded once, for sorting.
    QString SortFold;

    static TrackRow FromTrack(const TrackInfo &track);
    // The refresh after an edit; the key and the size keep their values.
    void Refresh(const TrackInfo &track);

    const QString &RowKey() const { return Cells[Key]; }
    const QString &SortKey() const { return Cells[TrkSort]; }
    // The text shown in a column; the size is formatted when asked for.
    QString Text(int column) const;

    // Album artist, album and track: the order in which a fill lists its rows.
    static QString LibrarySortKey(const TrackInfo &track);
    // Disc and track: the key a row gets when it is refreshed after an edit.
    static QString EditSortKey(const TrackInfo &track);

    static bool SortsBefore(const TrackRow &a, const TrackRow &b);

private:
    void setSortKey(QString key);
    void setDescriptive(const TrackInfo &track);
};
