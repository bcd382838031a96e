/*
 * Appends rows whose head and tail numbers are looked up in two hash tables, so a text is added
 * only the first time its key is met.
 */
#include "TrackRowMaker.h"

#include "library/TrackInfo.h"

void TrackRowMaker::Append(const TrackInfo &track)
{
    rows_.Rows().push_back(TrackRow{track.Key, headOf(track), tailOf(track)});
}

quint32 TrackRowMaker::headOf(const TrackInfo &track)
{
    const HeadKey key{TextStorage::Of(track.AlbumArtist), TextStorage::Of(track.Album)};
    // Entries of one album mostly follow each other in the library.
    if (haveLastHead_ && key == lastHead_)
        return lastHeadNumber_;
    auto found = heads_.constFind(key);
    if (found == heads_.constEnd())
        found = heads_.insert(key, rows_.Heads().Add(TrackRows::LibrarySortHead(track)));
    lastHead_ = key;
    lastHeadNumber_ = *found;
    // Until this is set, lastHead_ is a default key; an entry equal to it would otherwise get
    // number 0 with no head added.
    haveLastHead_ = true;
    return lastHeadNumber_;
}

quint32 TrackRowMaker::tailOf(const TrackInfo &track)
{
    // Found by the stored text, though the text added is what TrackNo() gives.
    const TextStorage key = TextStorage::Of(track.StoredTrackNo());
    auto found = tails_.constFind(key);
    if (found == tails_.constEnd())
        found = tails_.insert(key, rows_.Tails().Add(track.TrackNo()));
    return *found;
}
