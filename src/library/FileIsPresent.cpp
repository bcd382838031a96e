/*
 * Presence and size both rest on one stat call.
 */
#include "FileIsPresent.h"

#include <QFile>

#include <sys/stat.h>

std::optional<qint64> FileSizeOf(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat st {};
    // stat succeeds on folders too.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<qint64>(st.st_size);
}

bool FileIsPresent(const QString &path)
{
    // An empty file has size 0, still present.
    return FileSizeOf(path).has_value();
}
