/*
 * Lists a folder tree depth first and keeps each folder's listing for the search that follows.
 * List drives listSubDirs, which enters a folder through subfolders; that reads the folder, stores
 * its listing and returns the children not met before. ids_ records the folders taken across the
 * whole walk, so a folder reached by two ways is entered by the first alone. TakeListing later
 * hands the stored listings out.
 */
#include "FolderWalk.h"

#include <vector>

// root_ is declared before realRoot_, so it is already set when its real path is read. A root that
// cannot be resolved leaves realRoot_ empty, and InsideRoot then answers none for every link.
FolderWalk::FolderWalk(QString root, bool followSymlinks)
    : root_(std::move(root)), followSymlinks_(followSymlinks),
      realRoot_(FileSystem::RealPath(root_).value_or(QString()))
{
}

QString FolderWalk::Join(const QString &path, const QString &name)
{
    return path.endsWith(QLatin1Char('/')) ? path + name : path + QLatin1Char('/') + name;
}

bool FolderWalk::take(const QString &path)
{
    const auto id = FileSystem::IdentityOf(path);
    return id && ids_.insert(*id).second;
}

std::optional<QString> FolderWalk::InsideRoot(const QString &link) const
{
    const std::optional<QString> real = FileSystem::RealPath(link);
    if (!real || realRoot_.isEmpty())
        return std::nullopt;
    if (*real == realRoot_)
        return root_;
    // The closing separator keeps siblings out: with the real root "/mnt/a", the path "/mnt/ab"
    // does not start with "/mnt/a/". When root_ is "/a", a link to "/mnt/a/b" gives "/a/b".
    const QString prefix = realRoot_.endsWith(QLatin1Char('/')) ? realRoot_ : realRoot_ + QLatin1Char('/');
    if (!real->startsWith(prefix))
        return std::nullopt;
    return Join(root_, real->mid(prefix.size()));
}

bool FolderWalk::TakeLinkedFile(const QString &file)
{
    if (linkedFiles_.contains(file))
        return false;
    linkedFiles_.insert(file);
    return true;
}

bool FolderWalk::HasFolder(const QString &folder) const
{
    // The root is held as it was given, so "/m" must also find a root given as "/m/".
    return folderSet_.contains(folder) || folderSet_.contains(folder + QLatin1Char('/'));
}

FileSystem::FolderListing FolderWalk::TakeListing(const QString &folder)
{
    const auto cached = listings_.constFind(folder);
    if (cached == listings_.constEnd())
        return FileSystem::ListFolder(folder, followSymlinks_);
    FileSystem::FolderListing listing = *cached;
    listings_.erase(cached);
    return listing;
}

QStringList FolderWalk::subfolders(const QString &path)
{
    const FileSystem::FolderListing &listing =
        *listings_.insert(path, FileSystem::ListFolder(path, followSymlinks_));
    // Marked before any of them is entered, so a link from deeper down to a folder met here
    // is not followed again.
    QStringList taken;
    for (const QString &name : listing.folders) {
        const QString folder = Join(path, name);
        if (take(folder))
            taken << folder;
    }
    for (const QString &name : listing.linkedFolders) {
        const std::optional<QString> real = InsideRoot(Join(path, name));
        if (real && take(*real))
            taken << *real;
    }
    return taken;
}

QStringList FolderWalk::listSubDirs(const std::function<bool()> &stop)
{
    // Taken first, so that a link back to the root is not entered.
    take(root_);
    QStringList dirs;
    struct Frame {
        QStringList children;
        qsizetype next = 0;
    };
    // An explicit stack: a very deep tree must not exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back({subfolders(root_)});
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            if (stop && stop())
                break;
            continue;
        }
        // Copied out of the frame: push_back below may move the frames and leave top dangling.
        const QString child = top.children.at(top.next++);
        dirs << child;
        QStringList grandChildren = subfolders(child);
        stack.push_back({std::move(grandChildren)});
    }
    return dirs;
}

void FolderWalk::List(const std::function<bool()> &stop)
{
    // Run once per walk: ids_ keeps its marks, so a second listing would pass over the folders the
    // first one took.
    order_ = listSubDirs(stop);
    order_ << root_;
    folderSet_ = QSet<QString>(order_.cbegin(), order_.cend());
}
