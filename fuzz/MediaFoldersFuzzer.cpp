// MediaFolders.txt reader: any bytes read without a fault into distinct, non-empty lines.
#include "discovery/MediaFoldersFile.h"

#include <QBuffer>
#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // QBuffer works on this array and does not copy it, so the array has to outlive the buffer.
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QStringList folders = MediaFoldersFile::ReadFrom(buffer);
    QSet<QString> seen;
    for (const QString &folder : folders) {
        // The set holds only earlier lines, so for A, B, A the abort comes at the third.
        if (folder.isEmpty() || folder.contains(QLatin1Char('\n')) || seen.contains(folder))
            std::abort();
        seen.insert(folder);
    }
    return 0;
}
