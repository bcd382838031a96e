/*
 * Decides which entries pass an artist and an album selection. The constructor sorts the artist
 * key into a fixed item or a name once, so that testing many entries does not compare it with the
 * fixed keys each time. ShownType tests the album first and then leaves the artist and type to
 * PassingType.
 */
#include "TrackFilter.h"

#include "ExtensionTypes.h"
#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

#include <utility>

// also_ is worked out from the member, since the parameter has been moved from by then. This needs
// artistKey_ to stay declared before also_, and albumKey_ before allAlbums_.
TrackFilter::TrackFilter(QString artistKey, QString albumKey)
    : artistKey_(std::move(artistKey)), albumKey_(std::move(albumKey)),
      also_(alsoSelected(artistKey_)), allAlbums_(albumKey_ == AllAlbumsKey)
{
}

TrackFilter::Also TrackFilter::alsoSelected(const QString &artistKey)
{
    if (artistKey == AllMediaKey)
        return Also::Everything;
    if (artistKey == AllVideoKey)
        return Also::Video;
    if (artistKey == AllMusicKey)
        return Also::Music;
    return Also::Nothing;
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
    return allAlbums_ || track.Album == albumKey_;
}

bool TrackFilter::Shows(const TrackInfo &track, MediaType mediaType) const
{
    return IsSupported(mediaType) && PassesArtist(track, mediaType) && PassesAlbum(track);
}

std::optional<MediaType> TrackFilter::PassingType(const TrackInfo &track, ExtensionTypes &types) const
{
    // A named album artist passes only its own entries: no need for their type otherwise.
    const bool named = also_ != Also::Everything && track.AlbumArtist == artistKey_;
    if (also_ == Also::Nothing && !named)
        return std::nullopt;
    // From here on the type is needed even for a named artist, because unsupported entries never
    // pass.
    const MediaType type = types.Of(track);
    if (!IsSupported(type))
        return std::nullopt;
    // An entry whose album artist equals a fixed key passes by name whatever its supported type,
    // as in PassesArtist.
    const bool passes = named || also_ == Also::Everything
                        || (also_ == Also::Video && type == MediaType::Video)
                        || (also_ == Also::Music && type == MediaType::Audio);
    return passes ? std::optional<MediaType>(type) : std::nullopt;
}

std::optional<MediaType> TrackFilter::ShownType(const TrackInfo &track, ExtensionTypes &types) const
{
    // The album test is a plain text comparison, so it goes before the type is worked out.
    return PassesAlbum(track) ? PassingType(track, types) : std::nullopt;
}

std::optional<MediaType> TrackFilter::ShownType(const TrackInfo &track,
                                                const ActiveProfile &profile) const
{
    // These types last for this one call. A loop over entries can keep one ExtensionTypes and use
    // the other overload.
    ExtensionTypes types(profile);
    return ShownType(track, types);
}

bool TrackFilter::IsSupported(MediaType mediaType)
{
    return mediaType != MediaType::Unsupported;
}
