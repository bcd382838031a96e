#include "TrackRows.h"

#include "TextOrder.h"
#include "library/TrackInfo.h"

#include <QStringBuilder>

TrackRow TrackRows::Make(const TrackInfo &track)
{
    return TrackRow{track.Key, heads_.Add(LibrarySortHead(track)), tails_.Add(track.TrackNo())};
}

void TrackRows::Append(const LibrarySelection::Result &selection)
{
    std::vector<quint32> headOf;
    headOf.reserve(selection.albumGroups.size());
    for (const LibrarySelection::AlbumGroup &group : selection.albumGroups)
        headOf.push_back(heads_.Add(sortHead(group.albumArtist, group.album)));
    std::vector<quint32> tailOf;
    tailOf.reserve(selection.trackNoGroups.size());
    for (const QString &trackNo : selection.trackNoGroups)
        tailOf.push_back(tails_.Add(trackNo));
    rows_.reserve(rows_.size() + selection.rows.size());
    for (const LibrarySelection::Row &row : selection.rows)
        rows_.push_back(TrackRow{row.key, headOf[row.album], tailOf[row.trackNo]});
}

void TrackRows::Refresh(TrackRow &row, const TrackInfo &track)
{
    row.SortHead = heads_.Add(track.DiscNo() % QLatin1Char('.'));
    row.SortTail = tails_.Add(track.TrackNo());
}

QString TrackRows::Text(const TrackRow &row, int column, const TrackInfo *track) const
{
    if (column == TrackRow::Key)
        return row.RowKey.Text();
    if (column == TrackRow::TrkSort)
        return SortKey(row);
    if (!track)
        return QString();
    switch (column) {
    case TrackRow::Artist: return track->Artist;
    case TrackRow::Album: return track->Album;
    case TrackRow::Cd: return track->DiscNo();
    case TrackRow::Trk: return track->TrackNo();
    case TrackRow::Genre: return track->Genre;
    case TrackRow::Title: return track->Title;
    case TrackRow::FileSize: return track->FileSize2();
    default: return QString();
    }
}

bool TrackRows::SortsBefore(const TrackRow &a, const TrackRow &b) const
{
    return TextOrder::LessFolding(SortKey(a), SortKey(b));
}

QString TrackRows::LibrarySortHead(const TrackInfo &track)
{
    return sortHead(track.AlbumArtist, track.Album);
}

QString TrackRows::sortHead(const QString &albumArtist, const QString &album)
{
    const QChar dot = QLatin1Char('.');
    return albumArtist % dot % album % dot;
}
