/*
 * Makes real mounts through the mount system call or command-line tools, and hands each out as an
 * object whose destructor undoes it. The factories return null and fill in a reason when a step
 * fails, so a caller can tell why the mount could not be had. An object records two things to
 * undo, the mount itself and a loop device, and unmount() handles them separately because a
 * half-finished setup may hold just the device.
 */
#include "ScopedMount.h"

#include "ProgramRun.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool isMountedAt(const QString &point)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // Fields in mountinfo are separated by spaces, so the spaces around the path make it match a
    // whole field: /mnt/a does not match /mnt/ab. The kernel writes a space inside a path as \040,
    // so a point whose path holds one is not found.
    const QByteArray wanted = " " + QFile::encodeName(point) + " ";
    return table.readAll().contains(wanted);
}

// The tool's exit code; -1 when it is missing, crashed or did not end.
int runTool(const QString &name, const QStringList &arguments)
{
    return ProgramRun::OfTool(name, arguments).exitCode;
}

} // namespace

ScopedMount::~ScopedMount()
{
    unmount();
}

void ScopedMount::unmount()
{
    // The mount goes before the loop device that backs it. Both marks are cleared, so the
    // destructor does nothing more after an explicit call. MNT_DETACH takes the mount out of the
    // folder tree at once, even while files on it are open.
    if (mounted_) {
        ::umount2(QFile::encodeName(point_).constData(), MNT_DETACH);
        mounted_ = false;
    }
    if (!device_.isEmpty()) {
        runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), device_});
        device_.clear();
    }
}

std::unique_ptr<ScopedMount> ScopedMount::Tmpfs(const QString &point, qint64 bytes, QString &whyNot)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", 0, options.constData()) != 0) {
        whyNot = QStringLiteral("cannot mount a tmpfs here (needs root): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // The object is made after the mount has succeeded; made earlier, its destructor would try to
    // unmount whatever else is at the point.
    return std::unique_ptr<ScopedMount>(new ScopedMount(point, QString()));
}

std::unique_ptr<ScopedMount> ScopedMount::TmpfsPlayer(const QString &point, qint64 bytes, QString &whyNot)
{
    if (!QDir().mkpath(point)) {
        whyNot = QStringLiteral("cannot make the folder %1").arg(point);
        return nullptr;
    }
    std::unique_ptr<ScopedMount> mount = Tmpfs(point, bytes, whyNot);
    // The folders have to come after the mount, which would hide any made before it. If one cannot
    // be made, returning null destroys `mount` and so unmounts the tmpfs.
    if (mount && !(QDir(point).mkdir(QStringLiteral("MUSIC")) && QDir(point).mkdir(QStringLiteral("VIDEO")))) {
        whyNot = QStringLiteral("cannot make the player's folders");
        return nullptr;
    }
    return mount;
}

std::unique_ptr<ScopedMount> ScopedMount::FatImage(const QString &image, const QString &point,
                                                   quint32 volumeId, QString &whyNot)
{
    // mkfs.vfat takes the volume ID in hex, here padded to eight digits: 0x1A2B becomes 00001a2b.
    const QString id = QStringLiteral("%1").arg(volumeId, 8, 16, QLatin1Char('0'));
    // -C creates the image file itself, and the size is in KiB, so 4096 gives 4 MiB.
    if (runTool(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), QStringLiteral("-i"), id, image, QStringLiteral("4096")}) != 0) {
        whyNot = QStringLiteral("mkfs.vfat (dosfstools) is missing or failed");
        return nullptr;
    }
    const ProgramRun attach = ProgramRun::OfTool(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image});
    const QString loop = QString::fromLocal8Bit(attach.out).trimmed();
    if (!attach.ok() || loop.isEmpty()) {
        whyNot = QStringLiteral("no loop device could be attached (needs root)");
        return nullptr;
    }
    // Ownership starts before the mount is tried, so that each failure below still detaches the
    // loop device.
    std::unique_ptr<ScopedMount> mount(new ScopedMount(point, loop));
    if (::mount(QFile::encodeName(loop).constData(), QFile::encodeName(point).constData(), "vfat", 0, nullptr) == 0)
        return mount;
    // No vfat in this kernel: mount it in user space, naming the loop device as the source.
    const int rc = runTool(QStringLiteral("fusefat"),
                           {QStringLiteral("-o"), QStringLiteral("rw+,fsname=") + loop, loop, point});
    // A successful exit code is not taken as proof of the mount: it has up to five seconds to show
    // up in the table.
    if (rc != 0 || !waitUntil([&] { return isMountedAt(point); }, 5000)) {
        // mounted_ starts out true. Clearing it makes the destructor skip the unmount and release
        // just the loop device.
        mount->mounted_ = false;
        whyNot = rc == -1 ? QStringLiteral("the kernel has no vfat and fusefat is not installed")
                          : QStringLiteral("the kernel has no vfat and fusefat could not mount the image");
        return nullptr;
    }
    return mount;
}

std::unique_ptr<ScopedMount> ScopedMount::FuseFatImage(const QString &image, const QString &point,
                                                       quint32 volumeId, int megabytes,
                                                       const QString &fsname, QString &whyNot)
{
    // Checked up front because unmount() calls umount2, which needs root even where fusefat itself
    // would run without it.
    if (::geteuid() != 0) {
        whyNot = QStringLiteral("mounting with fusefat needs root here");
        return nullptr;
    }
    const QString id = QStringLiteral("%1").arg(volumeId, 8, 16, QLatin1Char('0'));
    // The size is converted to KiB: 64 megabytes are passed as 65536.
    if (runTool(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), QStringLiteral("-i"), id, image,
                                              QString::number(megabytes * 1024)}) != 0) {
        whyNot = QStringLiteral("mkfs.vfat (dosfstools) is missing or failed");
        return nullptr;
    }
    QString options = QStringLiteral("rw+");
    if (!fsname.isEmpty())
        options += QStringLiteral(",fsname=") + fsname;
    const int rc = runTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), options, image, point});
    if (rc != 0 || !waitUntil([&] { return isMountedAt(point); }, 5000)) {
        whyNot = rc == -1 ? QStringLiteral("fusefat is not installed")
                          : QStringLiteral("fusefat could not mount the image");
        return nullptr;
    }
    // The image is mounted without a loop device, so the device stays empty and unmount() skips
    // losetup.
    return std::unique_ptr<ScopedMount>(new ScopedMount(point, QString()));
}
