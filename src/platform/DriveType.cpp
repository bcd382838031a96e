#include "DriveType.h"

#include <QSet>

QString DriveType::DriveTypeName(int code)
{
    switch (code) {
    case DriveNoRootDir:
        return QStringLiteral("No root directory");
    case DriveRemovable:
        return QStringLiteral("Removable");
    case DriveFixed:
        return QStringLiteral("Fixed");
    case DriveRemote:
        return QStringLiteral("Remote");
    case DriveCdRom:
        return QStringLiteral("CD-ROM");
    case DriveRamDisk:
        return QStringLiteral("RAM disk");
    default:
        return QStringLiteral("[ Unknown ]");
    }
}

bool DriveType::IsNetworkFileSystem(const QString &fsType)
{
    static const QSet<QString> network{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("ceph"),       QStringLiteral("9p"),
        QStringLiteral("glusterfs"),  QStringLiteral("davfs"),      QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"),
    };
    return network.contains(fsType);
}

int DriveType::Classify(const DriveFacts &facts)
{
    if (facts.fsType == QLatin1String("tmpfs") || facts.fsType == QLatin1String("ramfs"))
        return DriveRamDisk;
    if (IsNetworkFileSystem(facts.fsType))
        return DriveRemote;
    if (facts.blockDevice)
        return facts.removable || facts.usb || facts.memoryCard ? DriveRemovable : DriveFixed;
    return DriveUnknown;
}
