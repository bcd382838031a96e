#pragma once

#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <utility>

// One folder tree as a search lists it, before any file is reported: its folders in visiting
// order (each folder before its subfolders, siblings in name order, the root last) and each
// one's listing. Listing touches only the file system, so a tree can be listed on another
// thread while the library loads.
//
// With following on, a symbolic link is followed only when what it leads to lies inside the
// root, and it is named by that real path; each folder is visited once, by device and inode,
// so link cycles end.
class FolderWalk {
public:
    FolderWalk(QString root, bool followSymlinks);

    // Lists the whole tree; stop (when set) is asked after each folder, and a true answer
    // ends the listing with the folders met so far.
    void List(const std::function<bool()> &stop = {});

    const QString &root() const { return root_; }
    // Every folder of the tree once listed, the root last.
    const QStringList &folders() const { return order_; }
    bool HasFolder(const QString &folder) const;
    // The listing of a folder of the tree, read now when the walk holds none for it; the walk
    // forgets it, so a folder is read once per search.
    FileSystem::FolderListing TakeListing(const QString &folder);
    const QHash<QString, FileSystem::FolderListing> &listings() const { return listings_; }

    // The path under the root, as the walk names it, of what a link leads to; none when that
    // lies outside the root (or cannot be resolved).
    std::optional<QString> InsideRoot(const QString &link) const;
    // True the first time a file reached through a link is reported.
    bool TakeLinkedFile(const QString &file);

    // "path/name" without doubling a separator that path already ends with.
    static QString Join(const QString &path, const QString &name);

private:
    // The folders below the root, each followed by its own subfolders, without the root.
    QStringList listSubDirs(const std::function<bool()> &stop);
    bool take(const QString &path);
    QStringList subfolders(const QString &path);

    QString root_;
    bool followSymlinks_;
    QString realRoot_;
    std::set<std::pair<quint64, quint64>> ids_;
    QStringList order_;
    QSet<QString> folderSet_;
    QSet<QString> linkedFiles_;
    QHash<QString, FileSystem::FolderListing> listings_;
};
