/*
 * Finds a mount by its cleaned path, scanning the whole list without an early exit so that the
 * last match wins.
 */
#include "MountTable.h"

#include <QDir>

std::optional<MountEntry> MountTable::Find(const QString &mountPoint) const
{
    if (mountPoint.isEmpty())
        return std::nullopt;
    const QString wanted = QDir::cleanPath(mountPoint);
    std::optional<MountEntry> found;
    for (const MountEntry &entry : Mounts()) {
        if (QDir::cleanPath(entry.mountPoint) == wanted)
            found = entry;
    }
    return found;
}
