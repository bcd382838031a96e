#include "StaleEntryCheck.h"

#include "LibraryCounts.h"

StaleEntryCheck StaleEntryCheck::For(const Tracks &db, qint64 shownRows, const QString &tArtist,
                                     const QString &tAlbum)
{
    StaleEntryCheck check;
    if (shownRows > 0 || tArtist.contains(QLatin1Char('(')))
        return check;
    qint64 arCount = 0;
    qint64 alCount = 0;
    LibraryCounts::ArtistAlbumCount(db, tArtist, arCount, tAlbum, alCount);
    check.RemoveArtist = arCount == 0;
    check.RemoveAlbum = alCount == 0;
    return check;
}
