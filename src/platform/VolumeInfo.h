#pragma once

#include "DriveType.h"
#include "MountTable.h"
#include "PlatformServices.h"
#include "VolumeInfoProvider.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The player volume's figures from one query.
struct VolumeFigures {
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    DriveType driveType = DriveType::Unknown;
    QString driveTypeName;   // "Removable", "Fixed", ... (DriveTypeName)
    QString serial;          // signed decimal, e.g. "-559038737"
    bool ok = false;         // false when no medium is present: every other field is empty
};

// A mounted removable volume that could be the player.
struct RemovableVolume {
    QString mountPoint;
    QString label;           // the file system's label, "" when it has none
    qint64 totalBytes = 0;
};

// The player as the program sees it: its mount point (the setting RemoteDrive) and what the
// system says about it. A player path is only trusted when it passes MediaPresent.
class PlayerVolume {
public:
    // The program's platform; the data folder and the home folder are protected.
    PlayerVolume(const PlatformServices &platform, const QString &dataFolder);
    // Any platform (tests pass fakes); `protectedFolders` are never a player.
    PlayerVolume(const MountTable &mounts, const VolumeInfoProvider &volumes,
                 QStringList protectedFolders);

    // True only when `remoteDrive` is an absolute path that is a current mount point other
    // than "/" and not under /proc, /sys, /dev or /run (/run/media excepted), not the volume
    // holding a protected folder, and statvfs on it succeeds.
    // Anything else counts as "no medium present".
    bool MediaPresent(const QString &remoteDrive) const;

    // Bytes per allocation unit of the player's volume; 16384 when no medium is present or the
    // query fails, never 0.
    qint64 ClusterSizeOf(const QString &remoteDrive) const;

    // Total size, free space, drive type and serial; ok is false when no medium is present.
    VolumeFigures Figures(const QString &remoteDrive) const;

    // Mount points of the removable volumes that could be the player, in mount-table order.
    QStringList RemovableMountPoints() const;
    // The same volumes with their labels and sizes.
    QList<RemovableVolume> RemovableVolumes() const;

    // The drive type name of a mount point ("[ Unknown ]" when it is not mounted).
    QString DriveTypeNameOf(const QString &mountPoint) const;

    static constexpr qint64 kDefaultClusterSize = 16384;

    // The folders the real platform protects: the data folder and the home folder.
    static QStringList DefaultProtectedFolders(const QString &dataFolder);

private:
    bool holdsProtectedFolder(const QString &drive) const;

    const MountTable &mounts_;
    const VolumeInfoProvider &volumes_;
    QStringList protected_;
};
