/*
 * Turns the storage of a row's texts into a small group number: a new key gets the hash's size
 * before its insert, so groups run 0, 1, 2.
 */
#include "RowGroups.h"

#include "TrackInfo.h"

quint32 RowGroups::AlbumOf(const TrackInfo &track)
{
    const AlbumKey key{TextStorage::Of(track.AlbumArtist), TextStorage::Of(track.Album)};
    // Entries of one album mostly follow each other in the library.
    if (haveLastAlbum_ && key == lastAlbum_)
        return lastAlbumNumber_;
    auto found = albums_.constFind(key);
    if (found == albums_.constEnd())
        found = albums_.insert(key, static_cast<quint32>(albums_.size()));
    lastAlbum_ = key;
    lastAlbumNumber_ = *found;
    haveLastAlbum_ = true;
    return lastAlbumNumber_;
}

quint32 RowGroups::TrackNoOf(const TrackInfo &track)
{
    // TrackNo() would not do here: its padding builds a new string, with new storage, on each
    // call.
    const TextStorage key = TextStorage::Of(track.StoredTrackNo());
    auto found = trackNos_.constFind(key);
    if (found == trackNos_.constEnd())
        found = trackNos_.insert(key, static_cast<quint32>(trackNos_.size()));
    return *found;
}
