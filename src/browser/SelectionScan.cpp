#include "SelectionScan.h"

#include "ExtensionTypes.h"
#include "TrackFilter.h"
#include "library/LibraryStore.h"

SelectionScan::SelectionScan(const LibraryStore &db, const ActiveProfile &profile,
                             const TrackFilter &filter, Want want)
{
    ExtensionTypes types(profile);
    LibrarySelection selection;
    // Entries without an album artist are reached through the fixed items, by a pass.
    if (filter.NamesOneArtist() && !filter.ArtistKey().isEmpty())
        selection.albumArtist = filter.ArtistKey();
    if (filter.NamesOneAlbum())
        selection.album = filter.AlbumKey();
    selection.kindOf = [&filter, &types](const TrackInfo &track) {
        const std::optional<MediaType> type = filter.PassingType(track, types);
        return type ? static_cast<int>(*type) : -1;
    };
    selection.wantAlbums = want != Want::Rows;
    selection.wantRows = want != Want::Albums;
    LibrarySelection::Result result = db.Select(selection);
    // An album named like the all-albums item merges with it.
    albums_ = std::move(result.albums);
    albums_.removeAll(QString(TrackFilter::AllAlbumsKey));
    music_ = result.rowsOfKind[static_cast<size_t>(MediaType::Audio)];
    video_ = result.rowsOfKind[static_cast<size_t>(MediaType::Video)];
    rows_.Append(result);
}
