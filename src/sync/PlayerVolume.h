#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Drive type codes of the player's volume.
enum RemoteDriveTypeCode {
    DriveUndetermined = 0,
    DriveRemovable = 1,
    DriveFixed = 2,
    DriveNetwork = 3,
    DriveCdRom = 4,
    DriveRamDisk = 5
};

// What a space check reads from the player's volume.
struct VolumeFigures {
    double TotalSize = 0;
    double FreeSpace = 0;
    int DriveType = DriveUndetermined;
    qint32 Serial = 0;
};

// The player's volume as the mobile library and the sync see it, addressed by its mount
// point. The desktop program asks the real mount table; tests hand in a fake player.
class PlayerVolume {
public:
    virtual ~PlayerVolume() = default;
    // A medium is present: the mount point is a real, current player mount (never the
    // volume of the data folder or the home folder).
    virtual bool MediaPresent(const QString &mountPoint) const = 0;
    // Bytes per allocation unit; 16384 when the volume cannot be asked.
    virtual qint64 ClusterSizeOf(const QString &mountPoint) const = 0;
    // The volume's figures; nothing when no medium is present.
    virtual std::optional<VolumeFigures> Figures(const QString &mountPoint) const = 0;
};
