#pragma once

#include "FatName.h"

#include <QString>

#include <vector>

class ActiveProfile;
class TrackInfo;

// Where each track of a selection goes on the player: its target folder and its device
// name. This is the one place that names files, both for the copy and for telling which
// files on the player are selected, so the two always agree. Names are compared as a FAT
// player compares them (letter case ignored): when several tracks get one name, the track
// with the lowest file number keeps it and the others get " (2)", " (3)" before the
// extension, in file-number order. The same selection gets the same names in every run.
class SelectionNames {
public:
    struct Destination {
        QString folder;  // the target folder (cleaned); "" when the track has no destination
        QString name;

        bool IsEmpty() const { return name.isEmpty(); }
        QString Path() const { return folder + QLatin1Char('/') + name; }
        FatName Key() const { return FatName(folder, name); }
    };

    // One destination per track, in the order given; a null track (a key the library no
    // longer holds) and a track the profile does not play get an empty one.
    static std::vector<Destination> Compute(const std::vector<const TrackInfo *> &tracks,
                                            const ActiveProfile &profile);
};
