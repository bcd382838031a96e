#pragma once

#include "TrackKey.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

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
    // Called for each row, in library order, with the entry and the numbers of its two sort
    // groups: its album (album artist and album) and its track number. Groups are numbered
    // from 0 in the order first met, so a group's first row brings the next number; rows of
    // one group share the texts the list sorts them by. Unset: no rows are wanted.
    std::function<void(const TrackInfo &entry, quint32 album, quint32 trackNo)> row;

    struct Result {
        // Each non-empty album name of the entries taken once, in the order first met.
        QList<QString> albums;
        // The rows handed out, by the kind of their entry.
        std::array<qint64, kKinds> rowsOfKind{};
    };
};
