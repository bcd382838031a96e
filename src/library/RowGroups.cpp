#include "RowGroups.h"

#include "TrackInfo.h"

void RowGroups::Append(const TrackInfo &track)
{
    result_.rows.push_back(LibrarySelection::Row{track.Key, albumOf(track), trackNoOf(track)});
}

quint32 RowGroups::albumOf(const TrackInfo &track)
{
    const AlbumKey key{TextStorage::Of(track.AlbumArtist), TextStorage::Of(track.Album)};
    // Entries of one album mostly follow each other in the library.
    if (haveLastAlbum_ && key == lastAlbum_)
        return lastAlbumNumber_;
    auto found = albums_.constFind(key);
    if (found == albums_.constEnd()) {
        found = albums_.insert(key, static_cast<quint32>(result_.albumGroups.size()));
        result_.albumGroups.push_back({track.AlbumArtist, track.Album});
    }
    lastAlbum_ = key;
    lastAlbumNumber_ = *found;
    haveLastAlbum_ = true;
    return lastAlbumNumber_;
}

quint32 RowGroups::trackNoOf(const TrackInfo &track)
{
    const TextStorage key = TextStorage::Of(track.StoredTrackNo());
    auto found = trackNos_.constFind(key);
    if (found == trackNos_.constEnd()) {
        found = trackNos_.insert(key, static_cast<quint32>(result_.trackNoGroups.size()));
        result_.trackNoGroups.push_back(track.TrackNo());
    }
    return *found;
}
