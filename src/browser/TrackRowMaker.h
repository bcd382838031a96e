#pragma once

#include "TextStorage.h"
#include "TrackRows.h"

#include <QHash>

class TrackInfo;

// Appends the rows of one fill. The library holds each album artist, album and track number
// text once, so the texts of a row's sort key are found by the storage of the entry's texts,
// without building them again. It lives for one pass over the library, during which the
// library does not change.
class TrackRowMaker {
public:
    explicit TrackRowMaker(TrackRows &rows) : rows_(rows) {}

    void Append(const TrackInfo &track);

private:
    struct HeadKey {
        TextStorage albumArtist;
        TextStorage album;
        bool operator==(const HeadKey &other) const = default;
        friend size_t qHash(const HeadKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.albumArtist, key.album);
        }
    };

    quint32 headOf(const TrackInfo &track);
    quint32 tailOf(const TrackInfo &track);

    TrackRows &rows_;
    QHash<HeadKey, quint32> heads_;
    HeadKey lastHead_;
    quint32 lastHeadNumber_ = 0;
    bool haveLastHead_ = false;
    QHash<TextStorage, quint32> tails_;
};
