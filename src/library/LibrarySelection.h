#pragma once

#include "TrackKey.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TrackInfo;

// A choice in the browser's artist and album lists, as the library answers it: the albums of
// the entries the choice takes, and the track-list rows of those that are also of the chosen
// album. The media type of an entry is the caller's rule: the library knows no profiles.
struct LibrarySelection {
    // The kinds of entry the rows are counted by (music and video, say).
    static constexpr int kKinds = 4;

    // Only the entries of this album artist may be taken (answered without a pass over the
    // library); none: every entry may.
    std::optional<QString> albumArtist;
    // The kind the caller counts an entry as, 0 to kKinds - 1, or -1 when it is not taken.
    std::function<int(const TrackInfo &)> kindOf;
    // Rows only for the entries of this album; none: of every album.
    std::optional<QString> album;
    bool wantAlbums = true;
    bool wantRows = true;

    // One row: the entry's key and the numbers of its two sort groups, its album (album
    // artist and album) and its track number, each counted from 0 in the order first met.
    struct Row {
        TrackKey key;
        quint32 album = 0;
        quint32 trackNo = 0;
    };
    struct AlbumGroup {
        QString albumArtist;
        QString album;
    };
    struct Result {
        // Each non-empty album name of the entries taken once, in the order first met.
        QList<QString> albums;
        // In library order.
        std::vector<Row> rows;
        std::vector<AlbumGroup> albumGroups;
        // The track number as the list shows it (TrackInfo::TrackNo).
        std::vector<QString> trackNoGroups;
        std::array<qint64, kKinds> rowsOfKind{};
    };
};
