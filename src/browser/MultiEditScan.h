#pragma once

#include <QList>
#include <QtGlobal>

class ActiveProfile;
class TrackInfo;

// What a group of selected entries allows the editor to do: edit them as music or as video
// (never a mix), and which of the shared names are the same for every audio entry.
struct MultiEditScan {
    enum Kind { Music, Video, Mixed };

    Kind kind = Mixed;
    qint64 AudioCount = 0;
    qint64 VideoCount = 0;
    bool ArtistUnique = true;
    bool AlbumUnique = true;
    bool AlbumArtistUnique = true;

    // reference: the entry of the focused selected row; selected: every selected entry.
    static MultiEditScan Of(const TrackInfo &reference, const QList<const TrackInfo *> &selected,
                            const ActiveProfile &profile);
};
