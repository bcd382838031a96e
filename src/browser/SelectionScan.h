#pragma once

#include "TrackRows.h"

#include <QList>
#include <QString>

class ActiveProfile;
class LibraryStore;
class TrackFilter;

// One read of the library for a selection in the artist and album lists: the albums of the
// supported entries that pass the artist selection (what the album list shows) and the rows
// of those that also pass the album selection (what the track list shows), with the number
// of music and video rows. A click on an artist needs both, from one read. A named album
// artist's entries are found without a pass over the library.
class SelectionScan {
public:
    enum class Want { Albums, Rows, AlbumsAndRows };

    SelectionScan(const LibraryStore &db, const ActiveProfile &profile, const TrackFilter &filter,
                  Want want);

    // Each non-empty album name once, in the order first met.
    QList<QString> TakeAlbumNames() { return std::move(albums_); }
    TrackRows TakeRows() { return std::move(rows_); }
    qint64 Music() const { return music_; }
    qint64 Video() const { return video_; }

private:
    QList<QString> albums_;
    TrackRows rows_;
    qint64 music_ = 0;
    qint64 video_ = 0;
};
