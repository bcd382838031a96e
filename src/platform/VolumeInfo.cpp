#include "VolumeInfo.h"

#include "DriveType.h"
#include "LinuxMountTable.h"
#include "LinuxVolumeInfo.h"
#include "app/ProgramState.h"

#include <QDir>

namespace {

bool isSameOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

PlayerVolume::PlayerVolume()
    : PlayerVolume(LinuxMountTable::instance(), LinuxVolumeInfo::instance(),
                   DefaultProtectedFolders())
{
}

PlayerVolume::PlayerVolume(const MountTable &mounts, const VolumeInfoProvider &volumes,
                           QStringList protectedFolders)
    : mounts_(mounts), volumes_(volumes), protected_(std::move(protectedFolders))
{
}

QStringList PlayerVolume::DefaultProtectedFolders()
{
    return {program().DataFolder, QDir::homePath()};
}

bool PlayerVolume::holdsProtectedFolder(const QString &drive) const
{
    const auto driveDevice = volumes_.DeviceOf(drive);
    for (const QString &folder : protected_) {
        if (folder.isEmpty())
            continue;
        if (isSameOrBelow(QDir::cleanPath(folder), drive))
            return true;
        const auto folderDevice = volumes_.DeviceOf(folder);
        if (driveDevice && folderDevice && *driveDevice == *folderDevice)
            return true;
    }
    return false;
}

bool PlayerVolume::MediaPresent(const QString &remoteDrive) const
{
    if (remoteDrive.isEmpty() || QDir::isRelativePath(remoteDrive))
        return false;
    const QString drive = QDir::cleanPath(remoteDrive);
    if (drive == QLatin1String("/") || !mounts_.Find(drive))
        return false;
    if (holdsProtectedFolder(drive))
        return false;
    return volumes_.Stat(drive).has_value();
}

qint64 PlayerVolume::ClusterSizeOf(const QString &remoteDrive) const
{
    if (!MediaPresent(remoteDrive))
        return kDefaultClusterSize;
    const auto stats = volumes_.Stat(QDir::cleanPath(remoteDrive));
    return stats && stats->blockSize > 0 ? stats->blockSize : kDefaultClusterSize;
}

VolumeFigures PlayerVolume::Figures(const QString &remoteDrive) const
{
    VolumeFigures figures;
    if (!MediaPresent(remoteDrive))
        return figures;
    const QString drive = QDir::cleanPath(remoteDrive);
    const auto mount = mounts_.Find(drive);
    const auto stats = volumes_.Stat(drive);
    if (!mount || !stats)
        return figures;
    figures.totalBytes = stats->totalBytes;
    figures.freeBytes = stats->freeBytes;
    figures.driveTypeCode = volumes_.DriveTypeCode(*mount);
    figures.driveType = DriveType::DriveTypeName(figures.driveTypeCode);
    figures.serial = volumes_.SerialOf(*mount);
    figures.ok = true;
    return figures;
}

QStringList PlayerVolume::RemovableMountPoints() const
{
    QStringList points;
    for (const MountEntry &mount : mounts_.Mounts()) {
        if (volumes_.DriveTypeCode(mount) != DriveRemovable || points.contains(mount.mountPoint))
            continue;
        if (MediaPresent(mount.mountPoint))
            points.append(mount.mountPoint);
    }
    return points;
}

QString PlayerVolume::DriveTypeNameOf(const QString &mountPoint) const
{
    const auto mount = mounts_.Find(mountPoint);
    return DriveType::DriveTypeName(mount ? volumes_.DriveTypeCode(*mount) : DriveUnknown);
}

bool MediaPresent(const QString &remoteDrive)
{
    return PlayerVolume().MediaPresent(remoteDrive);
}

qint64 ClusterSizeOf(const QString &remoteDrive)
{
    return PlayerVolume().ClusterSizeOf(remoteDrive);
}

VolumeFigures VolumeFiguresOf(const QString &remoteDrive)
{
    return PlayerVolume().Figures(remoteDrive);
}
