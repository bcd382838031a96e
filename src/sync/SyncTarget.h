#pragma once

#include "platform/FileCopier.h"

#include <QString>

class PlayerVolume;
class VolumeInfoProvider;

// The player a sync writes to: its volume, the identity of the volumes below its mount
// point, and the copier. The desktop program and velmora-cli hand in the real platform;
// tests hand in a fake player (or a real test mount) and a copier that fails on demand.
struct SyncTarget {
    const PlayerVolume &Volume;
    const VolumeInfoProvider &Volumes;
    FileCopier &Copier;

    // Deletes a file on the player; false when the player refused.
    bool Delete(const QString &path) const { return Copier.Remove(path); }
};
