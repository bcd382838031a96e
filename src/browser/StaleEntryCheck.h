#pragma once

#include <QString>
#include <QtGlobal>

class Tracks;

// After a fill leaves the track list empty for a named artist (not one of the "(...)" items),
// the artist and album items that no entry names any more are dropped from their lists.
// The artist is looked up among the track artists, the album among all albums.
struct StaleEntryCheck {
    bool RemoveArtist = false;
    bool RemoveAlbum = false;

    static StaleEntryCheck For(const Tracks &db, qint64 shownRows, const QString &tArtist,
                               const QString &tAlbum);
};
