#include "ListedFiles.h"

#include <algorithm>

namespace {

bool holds(const QStringList &sortedNames, const QString &name)
{
    return std::binary_search(sortedNames.cbegin(), sortedNames.cend(), name);
}

} // namespace

void ListedFiles::Add(const FolderWalk &walk)
{
    const QHash<QString, FileSystem::FolderListing> &listings = walk.listings();
    for (auto it = listings.cbegin(); it != listings.cend(); ++it) {
        if (!it->complete)
            continue;
        QString folder = it.key();
        // Keyed as a file's path names its folder: no trailing separator but for "/".
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        folders_.insert(folder, {it->files, it->linkedFiles});
    }
}

const ListedFiles::Folder *ListedFiles::folderOf(const QString &folder) const
{
    const auto found = folders_.constFind(folder);
    return found == folders_.constEnd() ? nullptr : &*found;
}

std::optional<bool> ListedFiles::Holds(const QString &path) const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash + 1 == path.size())
        return std::nullopt;
    const QString name = path.mid(slash + 1);
    if (name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const Folder *folder = folderOf(slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (!folder || holds(folder->links, name))
        return std::nullopt;
    return holds(folder->files, name);
}
