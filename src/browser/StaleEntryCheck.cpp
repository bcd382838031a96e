#include "StaleEntryCheck.h"

#include "LibraryCounts.h"
#include "TrackFilter.h"

StaleEntryCheck StaleEntryCheck::For(const LibraryStore &db, qint64 shownRows, const QString &artist,
                                     const QString &album)
{
    StaleEntryCheck check;
    // Any "(" in the artist ends the check before the library is read. The all-media key has none,
    // so it gets past here and is spared below.
    if (shownRows > 0 || artist.contains(QLatin1Char('(')))
        return check;
    qint64 arCount = 0;
    qint64 alCount = 0;
    LibraryCounts::ArtistAlbumCount(db, artist, arCount, album, alCount);
    check.RemoveArtist = arCount == 0 && artist != TrackFilter::AllMediaKey;
    check.RemoveAlbum = alCount == 0 && album != TrackFilter::AllAlbumsKey;
    return check;
}
