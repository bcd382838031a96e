/*
 * Decides whether a path may be treated as the player and gathers figures about it. MediaPresent
 * is the gate: the size, cluster and listing queries go through it before they use their own
 * answers, while DriveTypeNameOf skips it and only looks up the mount. Nothing is remembered
 * between calls, so a medium can vanish after passing the gate; the later queries therefore check
 * their results again and fall back to defaults. The mount table and the volume provider are held
 * by reference and must outlive the object.
 */
#include "VolumeInfo.h"

#include "DriveType.h"

#include <QDir>

namespace {

bool isSameOrBelow(const QString &path, const QString &folder)
{
    // The added slash keeps the match to whole folder names: /media/card/music is below
    // /media/card, but /media/card2 is not.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The kernel's and the system's own mounts come and go all the time and are never a player.
// udisks mounts removable media under /run/media/USER on some distributions: those stay.
bool isSystemMount(const QString &drive)
{
    // /run/media/USER/CARD is let through here, while /run/media itself goes on to the loop and is
    // refused as part of /run.
    if (isSameOrBelow(drive, QStringLiteral("/run/media")) && drive != QLatin1String("/run/media"))
        return false;
    for (const char *system : {"/proc", "/sys", "/dev", "/run"}) {
        if (isSameOrBelow(drive, QLatin1String(system)))
            return true;
    }
    return false;
}

} // namespace

PlayerVolume::PlayerVolume(const PlatformServices &platform, const QString &dataFolder)
    : PlayerVolume(platform.Mounts, platform.Volumes, DefaultProtectedFolders(dataFolder))
{
}

PlayerVolume::PlayerVolume(const MountTable &mounts, const VolumeInfoProvider &volumes,
                           QStringList protectedFolders)
    : mounts_(mounts), volumes_(volumes), protected_(std::move(protectedFolders))
{
}

QStringList PlayerVolume::DefaultProtectedFolders(const QString &dataFolder)
{
    return {dataFolder, QDir::homePath()};
}

bool PlayerVolume::holdsProtectedFolder(const QString &drive) const
{
    const auto driveDevice = volumes_.DeviceOf(drive);
    for (const QString &folder : protected_) {
        if (folder.isEmpty())
            continue;
        // Catches a drive mounted above a protected folder, such as /home when /home/USER is
        // protected.
        if (isSameOrBelow(QDir::cleanPath(folder), drive))
            return true;
        const auto folderDevice = volumes_.DeviceOf(folder);
        // Catches what the paths do not show, such as a bind mount of the volume that holds the
        // folder. When either device is unknown, the path test alone decides.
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
    // The root needs its own test, because isSameOrBelow would look for paths starting with "//"
    // and not see that everything lies below it. Find accepts only a mount point, so a plain
    // folder inside a mounted volume is refused.
    if (drive == QLatin1String("/") || isSystemMount(drive) || !mounts_.Find(drive))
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
    // A block size of 0 is replaced as well, so callers can divide by the result.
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
    figures.driveType = volumes_.DriveTypeOf(*mount);
    figures.driveTypeName = DriveTypeName(figures.driveType);
    figures.serial = volumes_.SerialOf(*mount);
    // Set last, so each early return above hands back the empty figures with ok still false.
    figures.ok = true;
    return figures;
}

QStringList PlayerVolume::RemovableMountPoints() const
{
    QStringList points;
    for (const RemovableVolume &volume : RemovableVolumes())
        points.append(volume.mountPoint);
    return points;
}

QList<RemovableVolume> PlayerVolume::RemovableVolumes() const
{
    QList<RemovableVolume> found;
    QStringList points;
    for (const MountEntry &mount : mounts_.Mounts()) {
        // Mounts stacked at one place give a single entry, as the path is the key callers use.
        if (volumes_.DriveTypeOf(mount) != DriveType::Removable || points.contains(mount.mountPoint))
            continue;
        if (!MediaPresent(mount.mountPoint))
            continue;
        const auto stats = volumes_.Stat(mount.mountPoint);
        points.append(mount.mountPoint);
        found.append({mount.mountPoint, volumes_.LabelOf(mount), stats ? stats->totalBytes : 0});
    }
    return found;
}

QString PlayerVolume::DriveTypeNameOf(const QString &mountPoint) const
{
    const auto mount = mounts_.Find(mountPoint);
    return DriveTypeName(mount ? volumes_.DriveTypeOf(*mount) : DriveType::Unknown);
}
