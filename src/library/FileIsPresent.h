#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The size of the file at the path, following symbolic links; none when it cannot be read
// (missing, unreadable folder, not a regular file).
std::optional<qint64> FileSizeOf(const QString &path);

// A file is present when its size can be read. Never reports an error.
bool FileIsPresent(const QString &path);
