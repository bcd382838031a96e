/*
 * Turns a library entry into a row that carries its own key and sort key, while the other cells
 * are read from the entry passed in at each call. A row starts with the album-artist sort key and
 * takes the disc-and-track one when refreshed.
 */
#include "TrackRow.h"

#include "TextOrder.h"
#include "library/TrackInfo.h"

#include <QStringBuilder>


TrackRow TrackRow::FromTrack(const TrackInfo &track)
{
    TrackRow row;
    row.RowKey = track.Key;
    row.SortKey = LibrarySortKey(track);
    return row;
}

void TrackRow::Refresh(const TrackInfo &track)
{
    // RowKey is left alone, so the entry must be the one the row was made from.
    SortKey = EditSortKey(track);
}

QString TrackRow::Text(int column, const TrackInfo *track) const
{
    // Key and sort key come from the row itself, so they show even when track is null.
    if (column == Key)
        return RowKey;
    if (column == TrkSort)
        return SortKey;
    if (!track)
        return QString();
    switch (column) {
    case Artist: return track->Artist;
    case Album: return track->Album;
    case Cd: return track->DiscNo();
    case Trk: return track->TrackNo();
    case Genre: return track->Genre;
    case Title: return track->Title;
    case FileSize: return track->FileSize2();
    default: return QString();
    }
}

QString TrackRow::LibrarySortKey(const TrackInfo &track)
{
    const QChar dot = QLatin1Char('.');
    return track.AlbumArtist % dot % track.Album % dot % track.TrackNo();
}

QString TrackRow::EditSortKey(const TrackInfo &track)
{
    return track.DiscNo() % QLatin1Char('.') % track.TrackNo();
}

bool TrackRow::SortsBefore(const TrackRow &a, const TrackRow &b)
{
    return TextOrder::LessFolding(a.SortKey, b.SortKey);
}
