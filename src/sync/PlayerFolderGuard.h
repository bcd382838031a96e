#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

class LibraryStore;
class VolumeInfoProvider;

// One file found in the player's target folders, with what lstat told about it.
struct PlayerFile {
    enum class Kind {
        Media,      // a regular, visible file
        InTheWay,   // a visible link or special file: never followed, deleted or replaced
        Leftover,   // a temporary copy of a killed run, to be removed
    };

    QString folder;  // the folder holding it
    QString name;
    Kind kind = Kind::Media;
    qint64 size = 0;
    qint64 mtimeNs = 0;

    QString Path() const { return folder + QLatin1Char('/') + name; }
};

// The files of some taken target folders, listed ahead of a sync (while the library loads).
struct PlayerListing {
    QStringList folders;
    std::vector<PlayerFile> files;
};

// What the sync may touch on the player: only regular files, below the profile's target
// folders, on the player's own volume, and never a file of the local library. Symlinks are
// never followed, and a folder that leads elsewhere (a symlink, another mount) is no target.
class PlayerFolderGuard {
public:
    PlayerFolderGuard(const QString &mountPoint, const VolumeInfoProvider &volumes,
                      const LibraryStore &db);

    // Takes a target folder when it is a real folder at or below the mount point on the
    // player's volume; returns whether it was taken.
    bool AddFolder(const QString &folder);
    const QStringList &Folders() const { return folders_; }
    // The folder (cleaned) is one of the taken target folders.
    bool IsTakenFolder(const QString &folder) const { return folders_.contains(folder); }
    bool FolderIsSafe(const QString &folder) const;

    // Every visible file in the taken folders and their subfolders, each once, from one
    // listing per folder, plus the leftover temporary copies there. Hidden names are left
    // out; symlinks and other mounts are never entered.
    std::vector<PlayerFile> ListFiles() const;
    // The same with the folders it lists. It touches neither the library nor any shared
    // state, so it may run on another thread.
    PlayerListing List() const { return {folders_, ListFiles()}; }

    // A file the sync may delete or replace; any thread may ask.
    bool MayDelete(const QString &path) const;

    static constexpr int kMaxDepth = 64;

private:
    bool onPlayerVolume(const QString &path) const;
    bool belowTakenFolder(const QString &path) const;
    void listInto(const QString &folder, int depth, std::vector<PlayerFile> &files,
                  QSet<QString> &listed) const;

    QString mountPoint_;
    const VolumeInfoProvider &volumes_;
    const LibraryStore &db_;
    std::optional<quint64> device_;
    QStringList folders_;
};
