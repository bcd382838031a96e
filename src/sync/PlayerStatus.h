#pragma once

#include "platform/DriveType.h"

#include <QString>
#include <QtGlobal>

// The player as the mobile library last saw it: its space figures, its identity and kind,
// and which mobile-library file belongs to the card in it.
struct PlayerStatus {
    static constexpr qint64 kDefaultClusterSize = 16384;

    // Bytes per allocation unit on the player; never 0.
    qint64 ClusterSize = kDefaultClusterSize;
    QString RemoteSerial;
    double RemoteTotalSize = 0;
    double RemoteFreeSpace = 0;
    DriveType RemoteDriveType = DriveType::Unknown;
    bool RemoteAvailable = false;

    // The card in the player has a library of its own, kept in MobileLibraryFile (a name in
    // the data folder); otherwise the default one is in use.
    bool CardLibraryActive = false;
    QString MobileLibraryFile;
};
