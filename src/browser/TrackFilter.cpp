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

bool TrackFilter::IsSupported(int mediaType)
{
    return mediaType == MediaAudio || mediaType == MediaVideo;
}
