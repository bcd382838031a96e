/*
 * Keeps a map from album artist to key numbers: artists_ gives each name a slot, and that slot
 * indexes names_ and keys_ alike. Until the first build, library changes are ignored. EntriesOf
 * then compares the library's size with the expected one, builds again on a mismatch, and discards
 * stale numbers while it collects the entries.
 */
#include "ArtistIndex.h"

#include "TextStorage.h"
#include "library/Tracks.h"

#include <algorithm>

void ArtistIndex::clear()
{
    built_ = false;
    artists_.clear();
    names_.clear();
    keys_.clear();
}

void ArtistIndex::Added(const TrackInfo &track)
{
    if (!built_)
        return;
    ++expectedCount_;
    Changed(track);
}

// The number stays listed under a former album artist until EntriesOf meets it there and drops it.
void ArtistIndex::Changed(const TrackInfo &track)
{
    if (!built_ || track.AlbumArtist.isEmpty())
        return;
    std::vector<qint64> &keys = keysOf(track.AlbumArtist);
    const qint64 number = track.Key.Number();
    // Keeps the list ascending and without duplicates: with 3, 7, 9 a new 8 goes before 9, and a
    // second 7 changes nothing.
    const auto place = std::lower_bound(keys.begin(), keys.end(), number);
    if (place == keys.end() || *place != number)
        keys.insert(place, number);
}

void ArtistIndex::Removing(const QString &key, const Tracks &db)
{
    // A key the library does not hold must not lower the count, or the sizes would differ and
    // force a needless build.
    if (built_ && db.Item(key))
        --expectedCount_;
}

std::vector<const TrackInfo *> ArtistIndex::EntriesOf(const QString &albumArtist, const Tracks &db)
{
    if (!built_ || db.Count() != expectedCount_)
        Build(db);
    std::vector<const TrackInfo *> entries;
    const auto found = artists_.constFind(albumArtist);
    if (found == artists_.constEnd())
        return entries;
    // Entries that left or moved to another album artist are dropped on the way.
    std::vector<qint64> &keys = keys_[*found];
    // Kept numbers move forward in place: if 6 is stale in 4, 6, 9, the list becomes 4, 9 and kept
    // ends at 2.
    size_t kept = 0;
    for (const qint64 number : keys) {
        const TrackInfo *track = db.Item(TrackKey(number));
        if (!track || track->AlbumArtist != albumArtist)
            continue;
        entries.push_back(track);
        keys[kept++] = number;
    }
    keys.resize(kept);
    return entries;
}

void ArtistIndex::Build(const Tracks &db)
{
    clear();
    // The library holds each album artist's text once: most entries are placed by the
    // text's storage without hashing the text.
    QHash<TextStorage, size_t> byStorage;
    TextStorage last;
    size_t lastArtist = 0;
    for (const TrackInfo &track : db) {
        if (track.AlbumArtist.isEmpty())
            continue;
        const TextStorage storage = TextStorage::Of(track.AlbumArtist);
        if (storage != last) {
            auto found = byStorage.constFind(storage);
            if (found == byStorage.constEnd()) {
                // Called to make the slot if the text is new; equal texts stored apart end up in
                // the same slot.
                keysOf(track.AlbumArtist);
                found = byStorage.insert(storage, artists_.value(track.AlbumArtist));
            }
            last = storage;
            lastArtist = *found;
        }
        keys_[lastArtist].push_back(track.Key.Number());
    }
    built_ = true;
    expectedCount_ = db.Count();
}

std::vector<qint64> &ArtistIndex::keysOf(const QString &albumArtist)
{
    auto found = artists_.constFind(albumArtist);
    if (found == artists_.constEnd()) {
        found = artists_.insert(albumArtist, keys_.size());
        keys_.emplace_back();
        names_.append(albumArtist);
    }
    // The reference holds until the next new artist, since growing keys_ may move its lists.
    return keys_[*found];
}
