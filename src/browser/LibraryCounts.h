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
    // Entries whose track artist is tArtist, and entries whose album is tAlbum.
    static void ArtistAlbumCount(const LibraryStore &db, const QString &tArtist, qint64 &arCount,
                                 const QString &tAlbum, qint64 &alCount);
};
