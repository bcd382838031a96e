#pragma once

#include <QString>
#include <QtGlobal>

class LibraryStore;

// After a fill leaves the track list empty for a named artist (not one of the "(...)" items),
// the artist and album items that no entry names any more are dropped from their lists.
// The artist is looked up among the track artists, the album among all albums. The
// all-media and all-albums items are never dropped: an empty library would otherwise lose
// them, and the first files found would have no selection to appear under.
struct StaleEntryCheck {
    bool RemoveArtist = false;
    bool RemoveAlbum = false;

    static StaleEntryCheck For(const LibraryStore &db, qint64 shownRows, const QString &artist,
                               const QString &album);
};
