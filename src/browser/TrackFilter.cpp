#include "TrackFilter.h"

#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

#include <utility>

TrackFilter::TrackFilter(QString artistKey, QString albumKey)
    : artistKey_(std::move(artistKey)), albumKey_(std::move(albumKey))
{
}

bool TrackFilter::PassesArtist(const TrackInfo &track, MediaType mediaType, const QString &artistKey)
{
    return track.AlbumArtist == artistKey || artistKey == AllMediaKey
           || (artistKey == AllVideoKey && mediaType == MediaType::Video)
           || (artistKey == AllMusicKey && mediaType == MediaType::Audio);
}

bool TrackFilter::PassesArtist(const TrackInfo &track, MediaType mediaType) const
{
    return PassesArtist(track, mediaType, artistKey_);
}

bool TrackFilter::PassesAlbum(const TrackInfo &track) const
{
    return albumKey_ == AllAlbumsKey || track.Album == albumKey_;
}

bool TrackFilter::Shows(const TrackInfo &track, MediaType mediaType) const
{
    return IsSupported(mediaType) && PassesArtist(track, mediaType) && PassesAlbum(track);
}

bool TrackFilter::IsFixedArtistKey(const QString &artistKey)
{
    return artistKey == AllMediaKey || artistKey == AllVideoKey || artistKey == AllMusicKey;
}

std::optional<MediaType> TrackFilter::PassingType(const TrackInfo &track, const QString &artistKey,
                                                  const ActiveProfile &profile)
{
    // A named album artist passes only its own entries: no need for their type otherwise.
    if (track.AlbumArtist != artistKey && !IsFixedArtistKey(artistKey))
        return std::nullopt;
    const MediaType type = profile.TypeOf(track);
    if (!IsSupported(type) || !PassesArtist(track, type, artistKey))
        return std::nullopt;
    return type;
}

std::optional<MediaType> TrackFilter::ShownType(const TrackInfo &track,
                                                const ActiveProfile &profile) const
{
    return PassesAlbum(track) ? PassingType(track, artistKey_, profile) : std::nullopt;
}

bool TrackFilter::IsSupported(MediaType mediaType)
{
    return mediaType != MediaType::Unsupported;
}
