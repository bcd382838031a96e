#pragma once

#include <QString>
#include <QtGlobal>

class LibraryStore;

// Counts over the whole library, of every media type, with exact comparisons.
class LibraryCounts {
public:
    // Entries with this album artist and this album.
    static qint64 TrackCount(const LibraryStore &db, const QString &AlbumArtist, const QString &Album);
    // Entries with this album artist.
    static qint64 AlbumCount(const LibraryStore &db, const QString &AlbumArtist);
    // Entries whose track artist is artist, and entries whose album is album.
    static void ArtistAlbumCount(const LibraryStore &db, const QString &artist, qint64 &arCount,
                                 const QString &album, qint64 &alCount);
};
