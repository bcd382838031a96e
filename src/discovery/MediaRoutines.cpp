#include "MediaRoutines.h"

#include "device/MediaType.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>

namespace {

// 0 when the folder can be opened for listing, else errno.
int listError(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return errno;
    ::closedir(dir);
    return 0;
}

} // namespace

QString MediaRoutines::ExtensionOf(const QString &name)
{
    return ExtensionOfPath(name);
}

bool MediaRoutines::FolderIsUsable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const int error = listError(folder);
    if (error == 0)
        return true;
    if (error != ENOENT)
        return false;
    const QString parent = QFileInfo(folder).absolutePath();
    return parent != folder && listError(parent) == 0;
}

void MediaRoutines::ReplaceAll(QString &text, const QString &pattern, const QString &replacement)
{
    if (!pattern.isEmpty())
        text.replace(pattern, replacement, Qt::CaseSensitive);
}
