#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class TrackInfo;
class Tracks;

// The entries of each album artist, so that a click on an album artist looks at its own
// entries only, not at the whole library. Made by one pass over the library when first asked,
// then kept current by the store: added entries and entries edited to another album artist
// join. Entries are checked as they are handed out, so one that left the library or changed
// its album artist never shows.
class AlbumArtistIndex {
public:
    // One pass over the library.
    void Build(const Tracks &db);
    // The library was replaced: the next use makes the index again.
    void Reset();
    // Every non-empty album artist, in the order first met when the index was made, then as
    // entries joined.
    const QList<QString> &Names() const { return names_; }
    // An entry joined the library, or was edited and may have a new album artist.
    void Added(const TrackInfo &track);
    void Changed(const TrackInfo &track);

    // The album artist's entries, in library order.
    std::vector<const TrackInfo *> EntriesOf(const QString &albumArtist, const Tracks &db);

private:
    std::vector<qint64> &keysOf(const QString &albumArtist);

    bool built_ = false;
    // Key numbers, ascending, per album artist.
    QHash<QString, size_t> artists_;
    QList<QString> names_;
    std::vector<std::vector<qint64>> keys_;
};
