// Start-up cost of a library: Db.txt read and the prune pass, against reading the same file
// and stat-ing every path in it. Prints both times, their ratio and the peak memory.
//   library_load_bench DB.TXT
#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Reads every line and stats the path before the first "|".
double referenceMs(const QString &path, qint64 &present)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const qsizetype bar = line.indexOf('|');
        if (bar < 0)
            continue;
        struct stat st {};
        if (::stat(line.left(bar).constData(), &st) == 0)
            ++present;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: library_load_bench DB.TXT\n");
        return 2;
    }
    // The prune pass rewrites the file: work on a copy.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Db.txt"));
    QFile::copy(QString::fromLocal8Bit(argv[1]), copy);

    qint64 present = 0;
    const double reference = referenceMs(copy, present);

    NullLibraryProgress progress;
    LibraryStore db(copy, LibraryStore::FileSizeQuery([](const QString &path) { return FileSystem::RegularFileSize(path); }));
    QElapsedTimer timer;
    timer.start();
    db.ReadDatabase(QStringLiteral("0"));
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 loaded = db.Count();
    db.PruneLibrary(progress);
    const double ours = double(timer.nsecsElapsed()) / 1e6;
    QElapsedTimer writeTimer;
    writeTimer.start();
    db.WriteDatabase();
    const double writeMs = double(writeTimer.nsecsElapsed()) / 1e6;

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("entries %lld loaded, %lld kept (reference saw %lld present)\n",
                static_cast<long long>(loaded), static_cast<long long>(db.Count()),
                static_cast<long long>(present));
    std::printf("read + prune (incl. the rewrite): %.1f ms (read %.1f ms; one more write alone %.1f ms)\n", ours,
                readMs, writeMs);
    std::printf("reference read + stat:            %.1f ms\n", reference);
    std::printf("ratio %.2f (target <= 2.0), peak memory %.1f MB\n", reference > 0 ? ours / reference : 0.0,
                usage.ru_maxrss / 1024.0);
    return 0;
}
