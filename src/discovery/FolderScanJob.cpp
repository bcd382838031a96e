#include "FolderScanJob.h"

#include "SearchDir.h"
#include "jobs/ParallelFor.h"
#include "jobs/ReportPace.h"
#include "library/LibraryStore.h"
#include "library/TrackInfo.h"

#include <optional>

namespace {

// Files reported before their batch is handed over, at most; a folder's end hands over too.
constexpr qsizetype kBatch = 256;
// New files one thread reads in one piece of the parallel loop.
constexpr std::size_t kReadChunk = 4;

} // namespace

FolderScanJob::FolderScanJob(LibraryStore &store, TagSource &tags, const ActiveProfile &profile,
                             const QString &fixNames, FolderWalk walk, bool listed, QObject *parent)
    : Job(parent), store_(store), profile_(profile), fixNames_(fixNames), intake_(store, tags, profile_, fixNames_),
      walk_(std::move(walk)), listed_(listed)
{
    connect(this, &FolderScanJob::batchReady, this, &FolderScanJob::applyBatches);
}

FolderScanJob::~FolderScanJob()
{
    StopAndWait();
}

void FolderScanJob::Run()
{
    const auto stop = [this] { return CancelRequested(); };
    if (!listed_)
        walk_.List(stop);
    SearchDir search;
    search.SetFollowSymlinks(true);
    qint64 folders = 0;
    qint64 foldersDone = 0;
    // Where the scan is goes out now and then: a report for each of thousands of small
    // folders would wake the owner thread for nothing a user could see.
    ReportPace startPace;
    ReportPace donePace;
    connect(&search, &SearchDir::DirCount, &search,
            [this, &folders](qint64 count) {
                folders = count;
                emit DirCount(count);
            },
            Qt::DirectConnection);
    // The tree's own folder always shows; the folders in it as time passes.
    connect(&search, &SearchDir::DirectoryStart, &search,
            [this, &startPace](const QString &folder) {
                if (startPace.Due())
                    emit DirectoryStart(folder);
            },
            Qt::DirectConnection);
    connect(&search, &SearchDir::File, &search,
            [this, &search](const QString &, const QString &file) {
                if (CancelRequested()) {
                    search.Cancel();
                    return;
                }
                reported(file);
            },
            Qt::DirectConnection);
    connect(&search, &SearchDir::DirectoryEnd, &search,
            [this, &folders, &foldersDone, &donePace](const QString &) {
                handOver();
                // The first folder always counts (the pace lets it through), and so does the
                // last, so that the bar fills.
                ++foldersDone;
                if (donePace.Due() || foldersDone == folders)
                    emit FoldersDone(foldersDone, folders);
            },
            Qt::DirectConnection);
    search.Search(std::move(walk_), MediaIntake::AudioCode());
    handOver();
}

void FolderScanJob::reported(const QString &file)
{
    ++filesSeen_;
    pending_ << file;
    if (pending_.size() >= kBatch)
        handOver();
}

void FolderScanJob::handOver()
{
    if (pending_.isEmpty() || CancelRequested()) {
        pending_.clear();
        return;
    }
    // A rescan meets mostly files the library holds: they are passed over before any other
    // work.
    QStringList fresh;
    store_.ReadShared([&](const LibraryStore &store) {
        for (const QString &file : std::as_const(pending_)) {
            if (!store.FileExists(file))
                fresh << file;
        }
    });
    pending_.clear();
    std::vector<std::optional<TrackInfo>> built(static_cast<std::size_t>(fresh.size()));
    ParallelFor(built.size(), kReadChunk, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            built[i] = intake_.EntryFor(fresh.at(static_cast<qsizetype>(i)));
    });
    std::vector<TrackInfo> entries;
    for (std::optional<TrackInfo> &entry : built) {
        if (entry)
            entries.push_back(std::move(*entry));
    }
    if (ready_.AddAll(std::move(entries)))
        emit batchReady();
}

void FolderScanJob::applyBatches()
{
    std::vector<TrackInfo> taken = ready_.TakeAll();
    if (CancelRequested())
        return;
    for (TrackInfo &entry : taken) {
        if (intake_.Join(std::move(entry)))
            ++added_;
    }
}
