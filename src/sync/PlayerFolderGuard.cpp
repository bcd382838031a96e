#include "PlayerFolderGuard.h"

#include "library/Tracks.h"
#include "platform/VolumeInfoProvider.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

bool isSameOrBelow(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

PlayerFolderGuard::PlayerFolderGuard(const QString &mountPoint, const VolumeInfoProvider &volumes,
                                     const Tracks &db)
    : mountPoint_(QDir::cleanPath(mountPoint)), volumes_(volumes), db_(db)
{
    if (!mountPoint.isEmpty() && QDir::isAbsolutePath(mountPoint))
        device_ = volumes_.DeviceOf(mountPoint_);
}

bool PlayerFolderGuard::onPlayerVolume(const QString &path) const
{
    if (!device_)
        return false;
    const std::optional<quint64> device = volumes_.DeviceOf(path);
    return device && *device == *device_;
}

bool PlayerFolderGuard::FolderIsSafe(const QString &folder) const
{
    if (!device_ || folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (info.isSymLink() || !info.isDir())
        return false;
    // Neither the folder nor any folder above it may lead off the player.
    const QString canonical = info.canonicalFilePath();
    const QString canonicalMount = QFileInfo(mountPoint_).canonicalFilePath();
    if (canonical.isEmpty() || canonicalMount.isEmpty() || !isSameOrBelow(canonical, canonicalMount))
        return false;
    if (!isSameOrBelow(clean, mountPoint_))
        return false;
    return onPlayerVolume(clean);
}

bool PlayerFolderGuard::AddFolder(const QString &folder)
{
    if (!FolderIsSafe(folder))
        return false;
    const QString clean = QDir::cleanPath(folder);
    if (!folders_.contains(clean))
        folders_.append(clean);
    return true;
}

bool PlayerFolderGuard::belowTakenFolder(const QString &path) const
{
    for (const QString &folder : folders_) {
        if (path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

void PlayerFolderGuard::listInto(const QString &folder, int depth, QStringList &files) const
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString path = folder + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (depth < kMaxDepth && onPlayerVolume(path))
                listInto(path, depth + 1, files);
        } else if (entry.isFile()) {
            files.append(path);
        }
    }
}

QStringList PlayerFolderGuard::ListFiles() const
{
    QStringList files;
    for (const QString &folder : folders_)
        listInto(folder, 0, files);
    // Nested or equal target folders list some files twice.
    QSet<QString> seen;
    QStringList unique;
    unique.reserve(files.size());
    for (const QString &file : files) {
        if (!seen.contains(file)) {
            seen.insert(file);
            unique.append(file);
        }
    }
    return unique;
}

bool PlayerFolderGuard::MayDelete(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    if (clean != path || !belowTakenFolder(clean))
        return false;
    const QFileInfo info(clean);
    if (info.isSymLink() || !info.isFile())
        return false;
    if (db_.FileExists(clean) || db_.FileExists(info.canonicalFilePath()))
        return false;
    return onPlayerVolume(clean);
}
