#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class TrackInfo;
class Tracks;

// The entries of each album artist, so that a click on an album artist looks at its own
// entries only, not at the whole library. Made by the pass over the library that fills the
// artist list, and kept current through the library upkeep the views hear of (entries added,
// edited, about to be removed). Should the library's size differ from what that upkeep
// accounts for, the next use makes it again. Entries are checked as they are handed out, so
// one that left the library or changed its album artist never shows.
class ArtistIndex {
public:
    // One pass over the library.
    void Build(const Tracks &db);
    // Every non-empty album artist, in the order first met.
    QList<QString> Names() const { return names_; }
    // An entry joined the library.
    void Added(const TrackInfo &track);
    // An edited entry may have a new album artist.
    void Changed(const TrackInfo &track);
    // The entry with this key is about to leave the library.
    void Removing(const QString &key, const Tracks &db);

    // The album artist's entries, in library order.
    std::vector<const TrackInfo *> EntriesOf(const QString &albumArtist, const Tracks &db);

private:
    void clear();
    std::vector<qint64> &keysOf(const QString &albumArtist);

    bool built_ = false;
    // The library's size once the upkeep heard of is done.
    qint64 expectedCount_ = 0;
    // Key numbers, ascending, per album artist.
    QHash<QString, size_t> artists_;
    QList<QString> names_;
    std::vector<std::vector<qint64>> keys_;
};
