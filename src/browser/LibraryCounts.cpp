/*
 * Each count is one full pass over the store, so its cost grows with the library. Two counts go by
 * album artist, while ArtistAlbumCount goes by track artist.
 */
#include "LibraryCounts.h"

#include "library/LibraryStore.h"

qint64 LibraryCounts::TrackCount(const LibraryStore &db, const QString &AlbumArtist, const QString &Album)
{
    qint64 count = 0;
    for (const TrackInfo &track : db)
        if (track.Album == Album && track.AlbumArtist == AlbumArtist)
            ++count;
    return count;
}

qint64 LibraryCounts::AlbumCount(const LibraryStore &db, const QString &AlbumArtist)
{
    qint64 count = 0;
    for (const TrackInfo &track : db)
        if (track.AlbumArtist == AlbumArtist)
            ++count;
    return count;
}

void LibraryCounts::ArtistAlbumCount(const LibraryStore &db, const QString &artist, qint64 &arCount,
                                     const QString &album, qint64 &alCount)
{
    arCount = 0;
    alCount = 0;
    for (const TrackInfo &track : db) {
        // The two tests are independent, so one entry can add to both counts or to neither.
        if (track.Artist == artist)
            ++arCount;
        if (track.Album == album)
            ++alCount;
    }
}
