#include "SelectionScan.h"

#include "ExtensionTypes.h"
#include "TrackFilter.h"
#include "library/LibraryStore.h"

#include <vector>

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
    // The sort texts of a group are made once, at its first row.
    std::vector<quint32> heads;
    std::vector<quint32> tails;
    if (want != Want::Albums) {
        // The fixed items select most of a library: room for all of it at once.
        if (!filter.NamesOneArtist())
            rows_.Rows().reserve(static_cast<size_t>(db.Count()));
        selection.row = [&](const TrackInfo &track, quint32 album, quint32 trackNo) {
            if (album == heads.size())
                heads.push_back(rows_.Heads().Add(TrackRows::LibrarySortHead(track)));
            if (trackNo == tails.size())
                tails.push_back(rows_.Tails().Add(track.TrackNo()));
            rows_.Rows().push_back(TrackRow{track.Key, heads[album], tails[trackNo]});
        };
    }
    LibrarySelection::Result result = db.Select(selection);
    // An album named like the all-albums item merges with it.
    albums_ = std::move(result.albums);
    albums_.removeAll(QString(TrackFilter::AllAlbumsKey));
    music_ = result.rowsOfKind[static_cast<size_t>(MediaType::Audio)];
    video_ = result.rowsOfKind[static_cast<size_t>(MediaType::Video)];
}
