#pragma once

#include "LibrarySelection.h"
#include "TextStorage.h"

#include <QHash>

class TrackInfo;

// Appends the rows of one selection, each with the numbers of its album and track-number
// groups. The library holds each album artist, album and track number text once, so an
// entry's groups are found by the storage of its texts, without building or hashing the
// texts. It lives for one read of the library, during which the library does not change.
class RowGroups {
public:
    explicit RowGroups(LibrarySelection::Result &result) : result_(result) {}

    void Append(const TrackInfo &track);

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

    quint32 albumOf(const TrackInfo &track);
    quint32 trackNoOf(const TrackInfo &track);

    LibrarySelection::Result &result_;
    QHash<AlbumKey, quint32> albums_;
    AlbumKey lastAlbum_;
    quint32 lastAlbumNumber_ = 0;
    bool haveLastAlbum_ = false;
    QHash<TextStorage, quint32> trackNos_;
};
