/*
 * Keeps, for each album artist, an ascending list of track key numbers, and turns it into tracks
 * on request. artists_ maps a name to a position shared by names_ and keys_. Edits only ever add
 * keys; a key that no longer belongs is removed when EntriesOf next walks that list. Until the
 * index is built, Added and Changed do nothing, because Build will meet those tracks anyway.
 */
#include "AlbumArtistIndex.h"

#include "TextStorage.h"
#include "Tracks.h"

#include <algorithm>

void AlbumArtistIndex::Reset()
{
    built_ = false;
    artists_.clear();
    names_.clear();
    keys_.clear();
}

void AlbumArtistIndex::Added(const TrackInfo &track)
{
    // Keys rise with every insertion: the new one goes last.
    if (built_ && !track.AlbumArtist.isEmpty())
        keysOf(track.AlbumArtist).push_back(track.Key.Number());
}

void AlbumArtistIndex::Changed(const TrackInfo &track)
{
    if (!built_ || track.AlbumArtist.isEmpty())
        return;
    std::vector<qint64> &keys = keysOf(track.AlbumArtist);
    const qint64 number = track.Key.Number();
    // An entry moved from A to B and back may still have its key in A's list, so the search
    // prevents a duplicate as well as keeping the order.
    const auto place = std::lower_bound(keys.begin(), keys.end(), number);
    if (place == keys.end() || *place != number)
        keys.insert(place, number);
}

std::vector<const TrackInfo *> AlbumArtistIndex::EntriesOf(const QString &albumArtist, const Tracks &db)
{
    if (!built_)
        Build(db);
    std::vector<const TrackInfo *> entries;
    const auto found = artists_.constFind(albumArtist);
    if (found == artists_.constEnd())
        return entries;
    // Entries that left or moved to another album artist are dropped on the way.
    std::vector<qint64> &keys = keys_[*found];
    size_t kept = 0;
    // Compacts in place: if 9 has left 5, 9, 12, then 12 moves to the second slot and the list
    // shrinks to two.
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

void AlbumArtistIndex::Build(const Tracks &db)
{
    Reset();
    // The library holds each album artist's text once: most entries are placed by the
    // text's storage without hashing the text.
    QHash<TextStorage, size_t> byStorage;
    TextStorage last;
    size_t lastArtist = 0;
    for (const TrackInfo &track : db) {
        if (track.AlbumArtist.isEmpty())
            continue;
        const TextStorage storage = TextStorage::Of(track.AlbumArtist);
        // Neighbouring tracks with the same text storage reuse the last position without a lookup.
        if (storage != last) {
            auto found = byStorage.constFind(storage);
            if (found == byStorage.constEnd()) {
                // Called for its side effect: it makes the artist's position if the text is new.
                // Equal texts in different storage still share one position.
                keysOf(track.AlbumArtist);
                found = byStorage.insert(storage, artists_.value(track.AlbumArtist));
            }
            last = storage;
            lastArtist = *found;
        }
        keys_[lastArtist].push_back(track.Key.Number());
    }
    built_ = true;
}

std::vector<qint64> &AlbumArtistIndex::keysOf(const QString &albumArtist)
{
    auto found = artists_.constFind(albumArtist);
    if (found == artists_.constEnd()) {
        // The size before the append is the new list's position. The append may move the lists, so
        // a reference returned earlier must not be kept across this call.
        found = artists_.insert(albumArtist, keys_.size());
        keys_.emplace_back();
        names_.append(albumArtist);
    }
    return keys_[*found];
}
