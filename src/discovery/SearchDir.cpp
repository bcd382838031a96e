#include "SearchDir.h"

#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <set>
#include <utility>
#include <vector>

// What one search has met so far.
struct SearchDir::Walk {
    explicit Walk(const QString &dr) : root(dr), realRoot(FileSystem::RealPath(dr).value_or(QString()))
    {
    }

    // True the first time a folder is met.
    bool take(const QString &path)
    {
        const auto id = FileSystem::IdentityOf(path);
        return id && ids.insert(*id).second;
    }

    // The path under the root, as the walk names it, of what a link leads to; none when that
    // lies outside the root (or cannot be resolved).
    std::optional<QString> insideRoot(const QString &link) const
    {
        const std::optional<QString> real = FileSystem::RealPath(link);
        if (!real || realRoot.isEmpty())
            return std::nullopt;
        if (*real == realRoot)
            return root;
        const QString prefix = realRoot.endsWith(QLatin1Char('/')) ? realRoot : realRoot + QLatin1Char('/');
        if (!real->startsWith(prefix))
            return std::nullopt;
        return Join(root, real->mid(prefix.size()));
    }

    QString root;
    QString realRoot;
    std::set<std::pair<quint64, quint64>> ids;
    // Every folder of the search, once the folder list is complete.
    QSet<QString> folders;
    // Files already reported through a link.
    QSet<QString> linkedFiles;
    // Each folder's listing, taken once while the folder list is made and used again for its
    // files: a folder is read once per search.
    QHash<QString, FileSystem::FolderListing> listings;
};

SearchDir::SearchDir(QObject *parent) : QObject(parent) {}

QString SearchDir::Join(const QString &path, const QString &name)
{
    return path.endsWith(QLatin1Char('/')) ? path + name : path + QLatin1Char('/') + name;
}

void SearchDir::Cancel()
{
    ++cancelEpoch_;
}

QStringList SearchDir::subfolders(const QString &path, Walk &walk) const
{
    const FileSystem::FolderListing &listing =
        *walk.listings.insert(path, FileSystem::ListFolder(path, followSymlinks_));
    // Marked before any of them is entered, so a link from deeper down to a folder met here
    // is not followed again.
    QStringList taken;
    for (const QString &name : listing.folders) {
        const QString folder = Join(path, name);
        if (walk.take(folder))
            taken << folder;
    }
    for (const QString &name : listing.linkedFolders) {
        const std::optional<QString> real = walk.insideRoot(Join(path, name));
        if (real && walk.take(*real))
            taken << *real;
    }
    return taken;
}

QStringList SearchDir::ListSubDirs(const QString &path)
{
    Walk walk(path);
    return listSubDirs(path, walk);
}

QStringList SearchDir::listSubDirs(const QString &path, Walk &walk)
{
    walk.take(path);
    QStringList dirs;
    struct Frame {
        QStringList children;
        qsizetype next = 0;
    };
    // An explicit stack: a very deep tree must not exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back({subfolders(path, walk)});
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            if (yield_)
                yield_();
            continue;
        }
        const QString child = top.children.at(top.next++);
        dirs << child;
        QStringList grandChildren = subfolders(child, walk);
        stack.push_back({std::move(grandChildren)});
    }
    return dirs;
}

void SearchDir::listFiles(const QString &dir, const QString &rCode, quint64 epoch, Walk &walk)
{
    if (cancelEpoch_ != epoch)
        return;
    const auto cached = walk.listings.constFind(dir);
    const FileSystem::FolderListing listing = cached != walk.listings.constEnd()
                                                  ? *cached
                                                  : FileSystem::ListFolder(dir, followSymlinks_);
    walk.listings.remove(dir);
    QStringList files;
    files.reserve(listing.files.size());
    for (const QString &name : listing.files)
        files << Join(dir, name);
    for (const QString &name : listing.linkedFiles) {
        const std::optional<QString> real = walk.insideRoot(Join(dir, name));
        if (!real)
            continue;
        // A file in a folder of the search is reported there, by its own name.
        const qsizetype slash = real->lastIndexOf(QLatin1Char('/'));
        const QString folder = slash == 0 ? QStringLiteral("/") : real->left(slash);
        const bool walked = walk.folders.contains(folder)
                            || walk.folders.contains(folder + QLatin1Char('/'));
        const bool hidden = real->at(slash + 1) == QLatin1Char('.');
        if ((walked && !hidden) || walk.linkedFiles.contains(*real))
            continue;
        walk.linkedFiles.insert(*real);
        files << *real;
    }
    for (const QString &file : std::as_const(files)) {
        // Tested before every name: a cancel from an event handler stops the listing.
        if (cancelEpoch_ != epoch)
            return;
        emit File(rCode, file);
    }
}

void SearchDir::Search(const QString &dr, const QString &rCode)
{
    const quint64 epoch = cancelEpoch_;
    Walk walk(dr);
    QStringList dirs = listSubDirs(dr, walk);
    dirs << dr;
    walk.folders = QSet<QString>(dirs.cbegin(), dirs.cend());
    dirCount_ = dirs.size();
    emit DirCount(dirCount_);
    for (const QString &dir : std::as_const(dirs)) {
        emit DirectoryStart(dir);
        listFiles(dir, rCode, epoch, walk);
        emit DirectoryEnd(dir);
    }
}
