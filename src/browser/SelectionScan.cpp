#include "SelectionScan.h"

#include "DistinctNames.h"
#include "ExtensionTypes.h"
#include "TrackFilter.h"
#include "TrackRowMaker.h"
#include "library/Tracks.h"

SelectionScan::SelectionScan(const Tracks &db, const ActiveProfile &profile,
                             const QString &artistKey, const QString &albumKey, Want want)
{
    const bool wantAlbums = want != Want::Rows;
    const bool wantRows = want != Want::Albums;
    const TrackFilter filter(artistKey, albumKey);
    ExtensionTypes types(profile);
    DistinctNames albums({QString(TrackFilter::AllAlbumsKey)});
    TrackRowMaker rows(rows_);
    for (const TrackInfo &track : db) {
        const std::optional<MediaType> type = filter.PassingType(track, types);
        if (!type)
            continue;
        if (wantAlbums)
            albums.Add(track.Album);
        if (!wantRows || !filter.PassesAlbum(track))
            continue;
        ++(*type == MediaType::Audio ? music_ : video_);
        rows.Append(track);
    }
    albums_ = albums.Take();
}
