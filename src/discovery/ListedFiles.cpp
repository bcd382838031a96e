/*
 * Keeps the file names of each fully listed folder and answers from them whether a path exists.
 * Add copies the names out of a walk, keyed by folder; Holds splits a path into folder and name
 * and looks the name up there.
 */
#include "ListedFiles.h"

#include <algorithm>

namespace {

// The names must be sorted by plain QString order, or the binary search misses some.
bool holds(const QStringList &sortedNames, QStringView name)
{
    return std::binary_search(sortedNames.cbegin(), sortedNames.cend(), name,
                              [](QStringView a, QStringView b) { return a < b; });
}

} // namespace

void ListedFiles::Add(const FolderWalk &walk)
{
    const QHash<QString, FileSystem::FolderListing> &listings = walk.listings();
    for (auto it = listings.cbegin(); it != listings.cend(); ++it) {
        // A name absent from a partial listing proves nothing.
        if (!it->complete)
            continue;
        QString folder = it.key();
        // Keyed as a file's path names its folder: no trailing separator but for "/".
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        folders_.insert_or_assign(std::move(folder), Folder{it->files, it->linkedFiles});
    }
}

std::optional<bool> ListedFiles::Holds(const QString &path) const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(path).sliced(slash + 1);
    if (slash < 0 || name.isEmpty() || name.startsWith(u'.'))
        return std::nullopt;
    // Folders are keyed without their trailing separator, but for "/".
    const QStringView folderName = QStringView(path).first(slash == 0 ? 1 : slash);
    const auto folder = folders_.find(folderName);
    if (folder == folders_.end() || holds(folder->second.links, name))
        return std::nullopt;
    return holds(folder->second.files, name);
}
