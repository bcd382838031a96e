#include "TrackFilter.h"

#include "device/MediaType.h"
#include "library/TrackInfo.h"

#include <utility>

TrackFilter::TrackFilter(QString artistKey, QString albumKey)
    : artistKey_(std::move(artistKey)), albumKey_(std::move(albumKey))
{
}

bool TrackFilter::PassesArtist(const TrackInfo &track, int mediaType, const QString &artistKey)
{
    return track.AlbumArtist == artistKey || artistKey == AllMediaKey
           || (artistKey == AllVideoKey && mediaType == MediaVideo)
           || (artistKey == AllMusicKey && mediaType == MediaAudio);
}

bool TrackFilter::PassesArtist(const TrackInfo &track, int mediaType) const
{
    return PassesArtist(track, mediaType, artistKey_);
}

bool TrackFilter::PassesAlbum(const TrackInfo &track) const
{
    return albumKey_ == AllAlbumsKey || track.Album == albumKey_;
}

bool TrackFilter::Shows(const TrackInfo &track, int mediaType) const
{
    return IsSupported(mediaType) && PassesArtist(track, mediaType) && PassesAlbum(track);
}

bool TrackFilter::IsFixedArtistKey(const QString &artistKey)
{
    return artistKey == AllMediaKey || artistKey == AllVideoKey || artistKey == AllMusicKey;
}

int TrackFilter::PassingType(const TrackInfo &track, const QString &artistKey)
{
    // A named album artist passes only its own entries: no need for their type otherwise.
    if (track.AlbumArtist != artistKey && !IsFixedArtistKey(artistKey))
        return -1;
    const int type = track.MediaType();
    return IsSupported(type) && PassesArtist(track, type, artistKey) ? type : -1;
}

int TrackFilter::ShownType(const TrackInfo &track) const
{
    return PassesAlbum(track) ? PassingType(track, artistKey_) : -1;
}

bool TrackFilter::IsSupported(int mediaType)
{
    return mediaType == MediaAudio || mediaType == MediaVideo;
}
