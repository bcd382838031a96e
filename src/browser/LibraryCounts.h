#pragma once

#include <QString>
#include <QtGlobal>

class Tracks;

// Counts over the whole library, of every media type, with exact comparisons.
class LibraryCounts {
public:
    // Entries with this album artist and this album.
    static qint64 TrackCount(const Tracks &db, const QString &AlbumArtist, const QString &Album);
    // Entries with this album artist.
    static qint64 AlbumCount(const Tracks &db, const QString &AlbumArtist);
    // Entries whose track artist is tArtist, and entries whose album is tAlbum.
    static void ArtistAlbumCount(const Tracks &db, const QString &tArtist, qint64 &arCount,
                                 const QString &tAlbum, qint64 &alCount);
};
