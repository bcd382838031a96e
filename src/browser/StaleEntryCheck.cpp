#include "StaleEntryCheck.h"

#include "LibraryCounts.h"
#include "TrackFilter.h"

StaleEntryCheck StaleEntryCheck::For(const LibraryStore &db, qint64 shownRows, const QString &tArtist,
                                     const QString &tAlbum)
{
    StaleEntryCheck check;
    if (shownRows > 0 || tArtist.contains(QLatin1Char('(')))
        return check;
    qint64 arCount = 0;
    qint64 alCount = 0;
    LibraryCounts::ArtistAlbumCount(db, tArtist, arCount, tAlbum, alCount);
    check.RemoveArtist = arCount == 0 && tArtist != TrackFilter::AllMediaKey;
    check.RemoveAlbum = alCount == 0 && tAlbum != TrackFilter::AllAlbumsKey;
    return check;
}
