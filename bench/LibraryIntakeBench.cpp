// Adds records the way media intake does (FileExists, then FreeFileNo, then Add) and
// prints the time per record, next to a linear-scan collection doing the same work.
#include "library/LibraryStore.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

QString pathFor(qint64 i)
{
    return QStringLiteral("/music/artist%1/album%2/track%3.mp3").arg(i % 997).arg(i % 89).arg(i);
}

double ourNsPerRecord(qint64 count)
{
    LibraryStore db;
    QElapsedTimer timer;
    timer.start();
    for (qint64 i = 0; i < count; ++i) {
        const QString name = pathFor(i);
        if (db.FileExists(name))
            continue;
        TrackInfo track;
        track.SetFileName(name);
        track.SetFilenum(db.FreeFileNo());
        db.Add(std::move(track));
    }
    return double(timer.nsecsElapsed()) / double(count);
}

// What a collection without indexes costs: every query scans every record.
double linearNsPerRecord(qint64 count)
{
    std::vector<std::pair<QString, qint64>> records;
    QElapsedTimer timer;
    timer.start();
    for (qint64 i = 0; i < count; ++i) {
        const QString name = pathFor(i);
        bool exists = false;
        qint64 highest = 0;
        for (const auto &record : records) {
            exists = exists || record.first == name;
            highest = std::max(highest, record.second);
        }
        if (!exists)
            records.emplace_back(name, highest + 1);
    }
    return double(timer.nsecsElapsed()) / double(count);
}

} // namespace

int main()
{
    const qint64 big = 1000000;
    const qint64 small = 20000;
    const double oursSmall = ourNsPerRecord(small);
    const double ours = ourNsPerRecord(big);
    const double linear = linearNsPerRecord(small);
    std::printf("indexed collection, %lld records: %.0f ns per record\n", static_cast<long long>(big), ours);
    std::printf("indexed collection, %lld records: %.0f ns per record\n", static_cast<long long>(small), oursSmall);
    std::printf("linear scan,        %lld records: %.0f ns per record (%.0fx slower)\n",
                static_cast<long long>(small), linear, linear / oursSmall);
    return 0;
}
