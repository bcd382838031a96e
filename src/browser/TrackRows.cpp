/*
 * Makes, refreshes, shows and compares rows whose sort keys are numbers into this object's two
 * text tables, so a row can be read only with the tables that numbered it.
 */
#include "TrackRows.h"

#include "TextOrder.h"
#include "library/TrackInfo.h"

#include <QStringBuilder>

TrackRow TrackRows::Make(const TrackInfo &track)
{
    return TrackRow{track.Key, heads_.Add(LibrarySortHead(track)), tails_.Add(track.TrackNo())};
}

void TrackRows::Refresh(TrackRow &row, const TrackInfo &track)
{
    // The dot belongs to the head, so "1." and "02" join to "1.02". The former texts stay in the
    // tables, as other rows may share them.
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
    case TrackRow::FileSize: return track->SizeText();
    default: return QString();
    }
}

bool TrackRows::SortsBefore(const TrackRow &a, const TrackRow &b) const
{
    // Whole keys are compared because one head may start another: "1." + "5" and "1.2." + "3"
    // already differ inside the longer head.
    return TextOrder::LessFolding(SortKey(a), SortKey(b));
}

QString TrackRows::LibrarySortHead(const TrackInfo &track)
{
    const QChar dot = QLatin1Char('.');
    // An empty album keeps its dot: "A" and "" give "A..".
    return track.AlbumArtist.text() % dot % track.Album.text() % dot;
}
