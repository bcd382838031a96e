/*
 * Answers questions about a mount or a path by asking the system each time; nothing is cached, so
 * two calls can differ when a medium changes in between. Drive types start from the mount's
 * source: its device number leads to a sysfs folder, whose path and flags become the facts that
 * ClassifyDrive judges. Labels and UUIDs come from the superblock first and from udev's records
 * second, and the serial builds on the UUID. Failures come back as empty values and are not
 * reported further.
 */
#include "LinuxVolumeInfo.h"

#include "DriveType.h"
#include "VolumeSerial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <memory>

namespace {

struct ProbeDeleter {
    void operator()(blkid_struct_probe *probe) const { blkid_free_probe(probe); }
};

// Follows symbolic links, so a source given as a link to a device yields the device itself. An
// empty path or a failed stat gives nullopt.
std::optional<struct stat> statOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

QString readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming drops the line end the kernel writes, so a flag file holding "1" and a newline
    // compares equal to "1". A file that cannot be opened also reads as an empty string.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

// The sysfs folder of a block device, e.g. /sys/devices/pci.../usb1/.../block/sdb/sdb1.
QString sysfsFolder(dev_t device)
{
    // Device 8:17 gives /sys/dev/block/8:17, a link into the device tree. Resolving it yields the
    // full path through the parent buses that factsOf searches, or an empty string when the link
    // does not exist.
    const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device));
    return QFileInfo(link).canonicalFilePath();
}

DriveFacts factsOf(const MountEntry &mount)
{
    DriveFacts facts;
    facts.fsType = mount.fsType;
    // A source that is not a block device, such as "tmpfs" or a network share, leaves with only
    // the file-system type filled in.
    const auto st = statOf(mount.source);
    if (!st || !S_ISBLK(st->st_mode))
        return facts;
    facts.blockDevice = true;
    const QString folder = sysfsFolder(st->st_rdev);
    if (folder.isEmpty())
        return facts;
    facts.usb = folder.contains(QLatin1String("/usb"));
    facts.memoryCard = folder.contains(QLatin1String("/mmc_host/")) || folder.contains(QLatin1String("/memstick"));
    // A partition has no flag of its own; its disk, one folder up, has it.
    QString flag = readSmallFile(folder + QLatin1String("/removable"));
    // For .../block/sdb/sdb1 the first read finds no file and .../block/sdb/removable is read
    // instead. A whole disk answers "0" or "1" itself, and either one stops the search there.
    if (flag.isEmpty())
        flag = readSmallFile(QFileInfo(folder).path() + QLatin1String("/removable"));
    facts.removable = flag == QLatin1String("1");
    return facts;
}

// A superblock value ("UUID", "LABEL") of a device or image file.
QString blkidValue(const QString &device, const char *name)
{
    std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(
        blkid_new_probe_from_filename(QFile::encodeName(device).constData()));
    if (!probe)
        return QString();
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_UUID | BLKID_SUBLKS_LABEL);
    // Zero is the only result with usable values; finding nothing, finding conflicting signatures
    // and failing to read all end here, and volumeValue then turns to udev.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return QString();
    const char *value = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe.get(), name, &value, &length) != 0 || !value)
        return QString();
    // The value belongs to the probe, so it is copied into the QString before the probe is freed
    // on return.
    return QString::fromUtf8(value).trimmed();
}

// udev keeps what it probed (readable without access to the device itself).
QString udevValue(const QString &device, const QByteArray &name)
{
    const auto st = statOf(device);
    if (!st || !S_ISBLK(st->st_mode))
        return QString();
    QFile record(QStringLiteral("/run/udev/data/b%1:%2").arg(major(st->st_rdev)).arg(minor(st->st_rdev)));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    // The equals sign makes the match exact: "E:ID_FS_LABEL=" takes the line "E:ID_FS_LABEL=CARD"
    // and returns "CARD", but passes over "E:ID_FS_LABEL_ENC=CARD".
    const QByteArray prefix = "E:" + name + '=';
    for (int lines = 0; lines < 1000 && !record.atEnd(); ++lines) {
        const QByteArray line = record.readLine(4096).trimmed();
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
    }
    return QString();
}

// A value from the superblock, else from udev's records; only for devices and image files.
QString volumeValue(const QString &device, const char *blkidName, const QByteArray &udevName)
{
    const auto st = statOf(device);
    if (!st || !(S_ISBLK(st->st_mode) || S_ISREG(st->st_mode)))
        return QString();
    const QString value = blkidValue(device, blkidName);
    // An image file has only the superblock to go by, since udevValue answers for block devices
    // alone.
    return value.isEmpty() ? udevValue(device, udevName) : value;
}

} // namespace

std::optional<VolumeStats> LinuxVolumeInfo::Stat(const QString &path) const
{
    struct statvfs vfs {};
    if (path.isEmpty() || ::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return std::nullopt;
    VolumeStats stats;
    // statvfs counts blocks in units of f_frsize, not f_bsize: 1000 blocks with an f_frsize of
    // 4096 are 4096000 bytes, whatever f_bsize says. f_bsize steps in only when f_frsize is 0.
    const auto unit = static_cast<qint64>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
    stats.totalBytes = static_cast<qint64>(vfs.f_blocks) * unit;
    stats.freeBytes = static_cast<qint64>(vfs.f_bavail) * unit;
    stats.blockSize = static_cast<qint64>(vfs.f_bsize);
    stats.fsid = static_cast<quint64>(vfs.f_fsid);
    return stats;
}

std::optional<quint64> LinuxVolumeInfo::DeviceOf(const QString &path) const
{
    const auto st = statOf(path);
    if (!st)
        return std::nullopt;
    // This is the device holding the path, not the one a device node stands for (st_rdev, used
    // above). Two paths on one file system therefore give equal numbers, which PlayerVolume relies
    // on to protect folders.
    return static_cast<quint64>(st->st_dev);
}

DriveType LinuxVolumeInfo::DriveTypeOf(const MountEntry &mount) const
{
    return ClassifyDrive(factsOf(mount));
}

QString LinuxVolumeInfo::UuidOf(const QString &device)
{
    return volumeValue(device, "UUID", "ID_FS_UUID");
}

QString LinuxVolumeInfo::LabelOf(const MountEntry &mount) const
{
    return volumeValue(mount.source, "LABEL", "ID_FS_LABEL");
}

QString LinuxVolumeInfo::SerialOf(const MountEntry &mount) const
{
    // The volume ID from the mount's source when it is a readable device or image (so a FAT
    // card mounted through FUSE is known by its own ID), else the file-system ID.
    if (const auto serial = VolumeSerial::FromUuid(UuidOf(mount.source)))
        return *serial;
    if (const auto stats = Stat(mount.mountPoint)) {
        if (const auto serial = VolumeSerial::FromFsid(stats->fsid))
            return *serial;
    }
    return QString();
}
