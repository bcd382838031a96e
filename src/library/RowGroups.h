#pragma once

#include "TextStorage.h"

#include <QHash>

class TrackInfo;

// Numbers the sort groups of a selection's rows: an entry's album (album artist and album)
// and its track number, each group numbered from 0 in the order first met. The library holds
// each album artist, album and track number text once, so an entry's groups are found by the
// storage of its texts, without building or hashing the texts. It lives for one read of the
// library, during which the library does not change.
class RowGroups {
public:
    quint32 AlbumOf(const TrackInfo &track);
    quint32 TrackNoOf(const TrackInfo &track);

private:
    struct AlbumKey {
        TextStorage albumArtist;
        TextStorage album;
        bool operator==(const AlbumKey &other) const = default;
        friend size_t qHash(const AlbumKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.albumArtist, key.album);
        }
    };

    QHash<AlbumKey, quint32> albums_;
    AlbumKey lastAlbum_;
    quint32 lastAlbumNumber_ = 0;
    bool haveLastAlbum_ = false;
    QHash<TextStorage, quint32> trackNos_;
};
