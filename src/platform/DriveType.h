#pragma once

#include <QString>

// Kinds of drive, with the codes and names the program shows and compares.
enum DriveTypeCode {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

// What the system tells about the device behind a mount.
struct DriveFacts {
    QString fsType;
    bool blockDevice = false;  // the mount's source is a block device
    bool removable = false;    // the kernel flags the disk as removable media
    bool usb = false;          // the disk hangs off a USB bus
    bool memoryCard = false;   // an SD/MMC or Memory Stick card in a built-in slot
};

class DriveType {
public:
    // "Removable", "Fixed", "Remote", "CD-ROM", "RAM disk", "No root directory";
    // "[ Unknown ]" for 0 and any other code.
    static QString DriveTypeName(int code);

    // A removable, USB or memory-card block device is removable, any other block device
    // fixed (built-in card slots do not flag their cards as removable); network
    // file systems are remote, tmpfs and ramfs RAM disks; anything else is unknown.
    static int Classify(const DriveFacts &facts);

    static bool IsNetworkFileSystem(const QString &fsType);
};
