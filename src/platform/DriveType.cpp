/*
 * Sorts a mounted drive into a kind from facts the caller has already gathered, and gives the text
 * for a kind. It queries no device and changes no state.
 */
#include "DriveType.h"

#include <QSet>

QString DriveTypeName(DriveType type)
{
    switch (type) {
    case DriveType::NoRootDir:
        return QStringLiteral("No root directory");
    case DriveType::Removable:
        return QStringLiteral("Removable");
    case DriveType::Fixed:
        return QStringLiteral("Fixed");
    case DriveType::Remote:
        return QStringLiteral("Remote");
    case DriveType::CdRom:
        return QStringLiteral("CD-ROM");
    case DriveType::RamDisk:
        return QStringLiteral("RAM disk");
    case DriveType::Unknown:
        break;
    }
    return QStringLiteral("[ Unknown ]");
}

bool IsNetworkFileSystem(const QString &fsType)
{
    // Built once, on the first call. Matching is exact and case-sensitive, so "nfs4" is found but
    // "NFS4" is not.
    static const QSet<QString> network{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("ceph"),       QStringLiteral("9p"),
        QStringLiteral("glusterfs"),  QStringLiteral("davfs"),      QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"),
    };
    return network.contains(fsType);
}

DriveType ClassifyDrive(const DriveFacts &facts)
{
    // The file system type outranks the device flags: "nfs" gives Remote even with blockDevice
    // set.
    if (facts.fsType == QLatin1String("tmpfs") || facts.fsType == QLatin1String("ramfs"))
        return DriveType::RamDisk;
    if (IsNetworkFileSystem(facts.fsType))
        return DriveType::Remote;
    // One flag is enough: removable false with usb true gives Removable.
    if (facts.blockDevice)
        return facts.removable || facts.usb || facts.memoryCard ? DriveType::Removable : DriveType::Fixed;
    return DriveType::Unknown;
}
