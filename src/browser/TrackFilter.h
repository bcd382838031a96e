#pragma once

#include "device/MediaType.h"

#include <QLatin1String>
#include <QString>

#include <optional>

class ActiveProfile;
class ExtensionTypes;
class TrackInfo;

// Which library entries a selection in the artist and album lists shows. The fixed items of
// the two lists carry these keys; every other item's key is an album artist or an album.
class TrackFilter {
public:
    static constexpr QLatin1String AllMediaKey{"ALL"};
    static constexpr QLatin1String AllVideoKey{"(Video)"};
    static constexpr QLatin1String AllMusicKey{"(All Music)"};
    static constexpr QLatin1String AllAlbumsKey{"ALL"};

    TrackFilter(QString artistKey, QString albumKey);

    // The artist selection: the album artist itself, everything, all video or all music.
    static bool PassesArtist(const TrackInfo &track, MediaType mediaType, const QString &artistKey);
    bool PassesArtist(const TrackInfo &track, MediaType mediaType) const;
    bool PassesAlbum(const TrackInfo &track) const;
    // What the track list shows: a supported entry that passes both selections.
    bool Shows(const TrackInfo &track, MediaType mediaType) const;
    // The same test, working out the entry's media type only when the names pass; the type
    // when shown.
    std::optional<MediaType> ShownType(const TrackInfo &track, const ActiveProfile &profile) const;
    std::optional<MediaType> ShownType(const TrackInfo &track, ExtensionTypes &types) const;
    // The artist test alone, the same way; the type when the entry passes.
    std::optional<MediaType> PassingType(const TrackInfo &track, ExtensionTypes &types) const;

    static bool IsSupported(MediaType mediaType);
    // The artist selection is one album artist (not one of the fixed items).
    bool NamesOneArtist() const { return also_ == Also::Nothing; }
    // The album selection is one album (not "(ALL)").
    bool NamesOneAlbum() const { return !allAlbums_; }

    const QString &ArtistKey() const { return artistKey_; }
    const QString &AlbumKey() const { return albumKey_; }

private:
    // What the artist key selects besides the entries whose album artist it names.
    enum class Also { Nothing, Everything, Video, Music };
    static Also alsoSelected(const QString &artistKey);

    QString artistKey_;
    QString albumKey_;
    Also also_;
    bool allAlbums_;
};
