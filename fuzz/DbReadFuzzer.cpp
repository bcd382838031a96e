// Db.txt reader: any bytes load without a fault, and every loaded entry's line reads back
// as the same fields.
#include "library/DbLineCodec.h"
#include "library/LibraryDatabase.h"
#include "library/Tracks.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Tracks db;
    bool recognised = false;
    // No file of the library exists here: every size reads as none.
    LibraryDatabase database(QString(), [](const QString &) { return std::optional<qint64>(); });
    database.ReadFrom(buffer, db, recognised, QStringLiteral("1"), {});
    for (const TrackInfo &track : db) {
        const QString line = track.WriteString();
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            std::abort();
        if (DbLineCodec::Join(DbLineCodec::Split(line)) != line)
            std::abort();
    }
    return 0;
}
