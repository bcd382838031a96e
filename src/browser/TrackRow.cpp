#include "TrackRow.h"

#include "TextOrder.h"
#include "library/TrackInfo.h"

#include <utility>

TrackRow TrackRow::FromTrack(const TrackInfo &track)
{
    TrackRow row;
    row.Cells[Key] = track.Key;
    row.setDescriptive(track);
    row.setSortKey(LibrarySortKey(track));
    row.Size = track.FileSize;
    return row;
}

void TrackRow::Refresh(const TrackInfo &track)
{
    setDescriptive(track);
    setSortKey(EditSortKey(track));
}

void TrackRow::setDescriptive(const TrackInfo &track)
{
    Cells[Artist] = track.Artist;
    Cells[Album] = track.Album;
    Cells[Cd] = track.DiscNo();
    Cells[Trk] = track.TrackNo();
    Cells[Genre] = track.Genre;
    Cells[Title] = track.Title;
}

void TrackRow::setSortKey(QString key)
{
    SortFold = TextOrder::Fold(key);
    Cells[TrkSort] = std::move(key);
}

QString TrackRow::Text(int column) const
{
    if (column == FileSize)
        return TrackInfo::FormatFileSize(Size);
    if (column < 0 || column >= FileSize)
        return QString();
    return Cells[column];
}

QString TrackRow::LibrarySortKey(const TrackInfo &track)
{
    const QChar dot = QLatin1Char('.');
    return track.AlbumArtist + dot + track.Album + dot + track.TrackNo();
}

QString TrackRow::EditSortKey(const TrackInfo &track)
{
    return track.DiscNo() + QLatin1Char('.') + track.TrackNo();
}

bool TrackRow::SortsBefore(const TrackRow &a, const TrackRow &b)
{
    return TextOrder::Less(a.SortFold, a.SortKey(), b.SortFold, b.SortKey());
}
