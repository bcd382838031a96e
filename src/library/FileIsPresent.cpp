#include "FileIsPresent.h"

#include <QFile>

#include <filesystem>
#include <system_error>

std::optional<qint64> FileSizeOf(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    const std::uintmax_t size = std::filesystem::file_size(native, error);
    if (error)
        return std::nullopt;
    return static_cast<qint64>(size);
}

bool FileIsPresent(const QString &path)
{
    return FileSizeOf(path).has_value();
}
