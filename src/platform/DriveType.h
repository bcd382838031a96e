#pragma once

#include <QString>

// Kinds of drive, with the codes and names the program shows and compares.
enum class DriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// What the system tells about the device behind a mount.
struct DriveFacts {
    QString fsType;
    bool blockDevice = false;  // the mount's source is a block device
    bool removable = false;    // the kernel flags the disk as removable media
    bool usb = false;          // the disk hangs off a USB bus
    bool memoryCard = false;   // an SD/MMC or Memory Stick card in a built-in slot
};

// "Removable", "Fixed", "Remote", "CD-ROM", "RAM disk", "No root directory";
// "[ Unknown ]" for Unknown and any value outside the set.
QString DriveTypeName(DriveType type);

// A removable, USB or memory-card block device is removable, any other block device
// fixed (built-in card slots do not flag their cards as removable); network file systems
// are remote, tmpfs and ramfs RAM disks; anything else is unknown.
DriveType ClassifyDrive(const DriveFacts &facts);

bool IsNetworkFileSystem(const QString &fsType);
