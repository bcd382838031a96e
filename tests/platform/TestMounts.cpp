/*
 * Runs system tools and makes short-lived real mounts for the tests. The factory functions build
 * an image where one is needed, mount it and return an owner whose destructor undoes the work; on
 * failure they return null and put the reason in whyNot, which tests show when they skip. Tools go
 * through runTool, and mounts made in user space are confirmed by polling the kernel's mount table
 * with waitUntil.
 */
#include "TestMounts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Searches the PATH first and then the system folders, which an ordinary user's PATH often lacks.
QString findTool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

bool isMountedAt(const QString &point)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The spaces on both sides make the match a whole field, so /tmp/a is not found in a line for
    // /tmp/ab.
    const QByteArray wanted = " " + QFile::encodeName(point) + " ";
    return table.readAll().contains(wanted);
}

} // namespace

// Returns the tool's exit code, or -1 when it is not found, cannot start, crashes or runs past 30
// seconds; a tool still running then is killed as the QProcess is destroyed. The output is filled
// for a failing exit code too, but stays untouched after a timeout.
int runTool(const QString &program, const QStringList &arguments, QString *output)
{
    const QString path = findTool(program);
    if (path.isEmpty())
        return -1;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The condition is tested before the deadline, so it is looked at once even with 0 ms and once
// more after the last pause. Events are processed in between, which lets signals and timers of the
// test's objects arrive; the short sleep keeps the loop from spinning when none are waiting.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

ScopedMount::~ScopedMount()
{
    unmount();
}

void ScopedMount::unmount()
{
    // The mount goes before the loop device beneath it. MNT_DETACH takes it out of the folder tree
    // at once, even with files still open. Clearing the flag and the name makes a second call do
    // nothing, as when the destructor follows an explicit unmount.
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
    // An empty device name tells unmount that there is no loop device to release.
    return std::unique_ptr<ScopedMount>(new ScopedMount(point, QString()));
}

std::unique_ptr<ScopedMount> ScopedMount::FatImage(const QString &image, const QString &point,
                                                   quint32 volumeId, QString &whyNot)
{
    // Eight hex digits with leading zeros: 0x1234 becomes "00001234".
    const QString id = QStringLiteral("%1").arg(volumeId, 8, 16, QLatin1Char('0'));
    // The size is in blocks of 1 KiB, so 4096 makes a 4 MiB image.
    if (runTool(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), QStringLiteral("-i"), id, image, QStringLiteral("4096")}) != 0) {
        whyNot = QStringLiteral("mkfs.vfat (dosfstools) is missing or failed");
        return nullptr;
    }
    QString loop;
    // losetup picks a free device and prints its name, which is needed both to mount and to
    // release it.
    if (runTool(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop) != 0 || loop.isEmpty()) {
        whyNot = QStringLiteral("no loop device could be attached (needs root)");
        return nullptr;
    }
    // The owner exists before the mount is tried, so each early return below releases the loop
    // device through its destructor.
    std::unique_ptr<ScopedMount> mount(new ScopedMount(point, loop));
    if (::mount(QFile::encodeName(loop).constData(), QFile::encodeName(point).constData(), "vfat", 0, nullptr) == 0)
        return mount;
    // No vfat in this kernel: mount it in user space, naming the loop device as the source.
    const int rc = runTool(QStringLiteral("fusefat"),
                           {QStringLiteral("-o"), QStringLiteral("rw+,fsname=") + loop, loop, point});
    // A good exit code is not taken as proof; the mount must also appear in the mount table within
    // 5 seconds.
    if (rc != 0 || !waitUntil([&] { return isMountedAt(point); }, 5000)) {
        // Nothing was confirmed as mounted, so the destructor must leave the folder alone and only
        // release the loop device.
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
    if (::geteuid() != 0) {
        whyNot = QStringLiteral("mounting with fusefat needs root here");
        return nullptr;
    }
    const QString id = QStringLiteral("%1").arg(volumeId, 8, 16, QLatin1Char('0'));
    if (runTool(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), QStringLiteral("-i"), id, image,
                                              QString::number(megabytes * 1024)}) != 0) {
        whyNot = QStringLiteral("mkfs.vfat (dosfstools) is missing or failed");
        return nullptr;
    }
    // fsname sets the source shown in the mount table. When it is empty the option is left out, so
    // the source does not lead back to the image.
    QString options = QStringLiteral("rw+");
    if (!fsname.isEmpty())
        options += QStringLiteral(",fsname=") + fsname;
    const int rc = runTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), options, image, point});
    if (rc != 0 || !waitUntil([&] { return isMountedAt(point); }, 5000)) {
        whyNot = rc == -1 ? QStringLiteral("fusefat is not installed")
                          : QStringLiteral("fusefat could not mount the image");
        return nullptr;
    }
    // fusefat reads the image file directly, so there is no loop device to hand over.
    return std::unique_ptr<ScopedMount>(new ScopedMount(point, QString()));
}
