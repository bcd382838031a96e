// Db.txt reader: any bytes load without a fault, and every loaded entry's line reads back
// as the same fields.
#include "library/DbLineCodec.h"
#include "library/LibraryStore.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LibraryStore db;
    db.ReadFrom(buffer, QStringLiteral("1"));
    for (const TrackInfo &track : db) {
        const QString line = track.WriteString();
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            std::abort();
        if (DbLineCodec::Join(DbLineCodec::Split(line)) != line)
            std::abort();
    }
    return 0;
}
