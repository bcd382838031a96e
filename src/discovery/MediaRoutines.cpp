/*
 * Small stateless helpers for file extensions, folder checks and in-place text replacement.
 */
#include "MediaRoutines.h"

#include "library/FileExtension.h"
#include "platform/FileSystem.h"

#include <QFileInfo>

#include <cerrno>

QString MediaRoutines::ExtensionOf(const QString &name)
{
    return ExtensionOfPath(name);
}

bool MediaRoutines::FolderIsUsable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const int error = FileSystem::FolderListError(folder);
    if (error == 0)
        return true;
    // Only a missing folder gets a second try through its parent; one that exists but refuses
    // listing fails here.
    if (error != ENOENT)
        return false;
    const QString parent = QFileInfo(folder).absolutePath();
    // The parent of a root is the root itself, so a missing root cannot vouch for itself.
    return parent != folder && FileSystem::FolderListError(parent) == 0;
}

void MediaRoutines::ReplaceAll(QString &text, const QString &pattern, const QString &replacement)
{
    if (!pattern.isEmpty())
        text.replace(pattern, replacement, Qt::CaseSensitive);
}
