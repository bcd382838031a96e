/*
 * Decides which folders and files on a mounted volume may be listed or deleted. The volume's
 * device is looked up once at construction and later paths are compared with it; AddFolder admits
 * target folders, and listing and deletion work from those. Without a device no folder is
 * admitted, so nothing is listed and no deletion is allowed.
 */
#include "PlayerFolderGuard.h"

#include "library/LibraryStore.h"
#include "platform/FileCopier.h"
#include "platform/FileSystem.h"
#include "platform/VolumeInfoProvider.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isSameOrBelow(const QString &path, const QString &folder)
{
    // Adding a slash to the root would give two, which no cleaned path below it starts with.
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    // The slash keeps /mnt/player2 from passing as below /mnt/player.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

PlayerFolderGuard::PlayerFolderGuard(const QString &mountPoint, const VolumeInfoProvider &volumes,
                                     const LibraryStore &db)
    : mountPoint_(QDir::cleanPath(mountPoint)), volumes_(volumes), db_(db)
{
    // An empty or relative mount point leaves device_ unset.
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
    // isDir follows links, so a link to a folder has to be turned down by isSymLink.
    if (info.isSymLink() || !info.isDir())
        return false;
    // Neither the folder nor any folder above it may lead off the player.
    const QString canonical = info.canonicalFilePath();
    const QString canonicalMount = QFileInfo(mountPoint_).canonicalFilePath();
    // Both sides are resolved, so a mount point itself reached through a link still matches;
    // canonicalFilePath is empty for a path that does not exist.
    if (canonical.isEmpty() || canonicalMount.isEmpty() || !isSameOrBelow(canonical, canonicalMount))
        return false;
    if (!isSameOrBelow(clean, mountPoint_))
        return false;
    // Another volume mounted inside the player passes the path tests and differs only in its
    // device.
    return onPlayerVolume(clean);
}

bool PlayerFolderGuard::AddFolder(const QString &folder)
{
    if (!FolderIsSafe(folder))
        return false;
    const QString clean = QDir::cleanPath(folder);
    if (!folders_.contains(clean))
        folders_.append(clean);
    // A folder taken before gives true again but is kept once.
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

void PlayerFolderGuard::listInto(const QString &folder, int depth, std::vector<PlayerFile> &files,
                                 QSet<QString> &listed) const
{
    // Nested or equal target folders would list some files twice.
    if (listed.contains(folder))
        return;
    listed.insert(folder);
    const std::optional<std::vector<FileSystem::FolderEntry>> entries = FileSystem::ListFolderEntries(folder);
    if (!entries)
        return;
    std::vector<QString> subfolders;
    for (const FileSystem::FolderEntry &entry : *entries) {
        using Kind = FileSystem::FolderEntry::Kind;
        if (entry.name.startsWith(QLatin1Char('.'))) {
            // A hidden name counts only when it is a regular file that FileCopier calls a
            // leftover; hidden folders are not entered.
            if (entry.kind == Kind::File && FileCopier::IsLeftover(entry.name))
                files.push_back({folder, entry.name, PlayerFile::Kind::Leftover, entry.size, entry.mtimeNs});
            continue;
        }
        switch (entry.kind) {
        case Kind::Folder:
            subfolders.push_back(folder + QLatin1Char('/') + entry.name);
            break;
        case Kind::File:
            files.push_back({folder, entry.name, PlayerFile::Kind::Media, entry.size, entry.mtimeNs});
            break;
        case Kind::Link:
        case Kind::Other:
            files.push_back({folder, entry.name, PlayerFile::Kind::InTheWay, entry.size, entry.mtimeNs});
            break;
        }
    }
    // Sorted, so the subfolders are visited in the same order however the listing returns them.
    std::sort(subfolders.begin(), subfolders.end());
    for (const QString &path : subfolders) {
        // Targets start at depth 0, so folders up to 64 levels below one are listed.
        if (depth < kMaxDepth && onPlayerVolume(path))
            listInto(path, depth + 1, files, listed);
    }
}

std::vector<PlayerFile> PlayerFolderGuard::ListFiles() const
{
    std::vector<PlayerFile> files;
    QSet<QString> listed;
    for (const QString &folder : folders_)
        listInto(folder, 0, files, listed);
    return files;
}

bool PlayerFolderGuard::MayDelete(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    // A path holding .. or a doubled slash differs from its cleaned form and is refused, not
    // corrected.
    if (clean != path || !belowTakenFolder(clean))
        return false;
    const QFileInfo info(clean);
    if (info.isSymLink() || !info.isFile())
        return false;
    // The sync asks from its own thread: through the store's shared side.
    const QString canonical = info.canonicalFilePath();
    // A link above the file can give it two paths, so the library is asked for both.
    if (db_.ReadShared([&](const LibraryStore &store) { return store.FileExists(clean) || store.FileExists(canonical); }))
        return false;
    return onPlayerVolume(clean);
}
