#include "SelectionScan.h"

#include "DistinctNames.h"
#include "ExtensionTypes.h"
#include "TrackFilter.h"
#include "TrackRowMaker.h"
#include "library/Tracks.h"

SelectionScan::SelectionScan(const Tracks &db, const ActiveProfile &profile,
                             const TrackFilter &filter, Want want)
{
    // The fixed items select most of a library: room for all of it at once.
    if (want != Want::Albums && !filter.NamesOneArtist())
        rows_.Rows().reserve(static_cast<size_t>(db.Count()));
    scan(db, [](const TrackInfo &track) -> const TrackInfo & { return track; }, profile, filter,
         want);
}

SelectionScan::SelectionScan(const std::vector<const TrackInfo *> &entries,
                             const ActiveProfile &profile, const TrackFilter &filter, Want want)
{
    scan(entries, [](const TrackInfo *track) -> const TrackInfo & { return *track; }, profile,
         filter, want);
}

template <typename Entries, typename Deref>
void SelectionScan::scan(const Entries &entries, Deref deref, const ActiveProfile &profile,
                         const TrackFilter &filter, Want want)
{
    const bool wantAlbums = want != Want::Rows;
    const bool wantRows = want != Want::Albums;
    ExtensionTypes types(profile);
    DistinctNames albums({QString(TrackFilter::AllAlbumsKey)});
    TrackRowMaker rows(rows_);
    for (const auto &entry : entries) {
        const TrackInfo &track = deref(entry);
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
