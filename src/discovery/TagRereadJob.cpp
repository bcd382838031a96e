/*
 * Splits the re-read between two threads. Run, on the job's thread, collects the keys and file
 * names of audio entries, reads the tags and puts the results in ready_; applyBatches, on the
 * owner thread, takes them out, changes the store and shows the count. Entries cross between the
 * threads by key and are looked up again before a change.
 */
#include "TagRereadJob.h"

#include "MediaIntake.h"
#include "ScanProgress.h"
#include "TagReread.h"
#include "TagSource.h"
#include "jobs/ParallelFor.h"
#include "library/LibraryStore.h"

#include <algorithm>

namespace {

// Entries named under one hold of the shared lock, and read before they are handed over.
constexpr qint64 kBatch = 64;
// Files one thread reads in one piece of the parallel loop.
constexpr std::size_t kReadChunk = 4;

} // namespace

TagRereadJob::TagRereadJob(LibraryStore &store, const ActiveProfile &profile, const QString &fixNames,
                           TagSource &tags, ScanProgress &scan, QObject *parent)
    : Job(parent), store_(store), profile_(profile), fixNames_(fixNames), tags_(tags), scan_(scan),
      total_(TagReread::MediaTypeCount(store, profile, MediaType::Audio))
{
    scan_.ScanStart(true);
    scan_.SetCaption(TagReread::Caption());
    connect(this, &TagRereadJob::batchReady, this, &TagRereadJob::applyBatches);
    connect(this, &Job::Finished, this, &TagRereadJob::finish);
}

TagRereadJob::~TagRereadJob()
{
    // The thread must end while this class's members still exist, because Run uses them; waiting
    // in the base destructor would be too late.
    StopAndWait();
}

void TagRereadJob::Run()
{
    const qint64 last = store_.ReadShared([](const LibraryStore &store) { return store.LastKeyNumber(); });
    qint64 next = 1;
    while (next <= last && !CancelRequested()) {
        std::vector<Read> batch;
        std::vector<QString> files;
        store_.ReadShared([&](const LibraryStore &store) {
            // With last at 100 the batches cover keys 1 to 64 and 65 to 100, the second ending at
            // min(101, 129). Missing keys and other media types make a batch smaller.
            for (const qint64 end = std::min(last + 1, next + kBatch); next < end; ++next) {
                const TrackInfo *track = store.Item(TrackKey(next));
                if (track && profile_.TypeOf(*track) == MediaType::Audio) {
                    batch.push_back({track->Key, std::nullopt});
                    files.push_back(track->FileName());
                }
            }
        });
        // Files are read outside the shared store access, and each index writes only its own slot
        // of a batch that no longer grows.
        ParallelFor(batch.size(), kReadChunk, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                batch[i].fields = tags_.Read(files[i]);
        });
        if (ready_.AddAll(std::move(batch)))
            emit batchReady();
    }
}

void TagRereadJob::applyBatches()
{
    for (const Read &read : ready_.TakeAll()) {
        if (CancelRequested())
            return;
        const TrackInfo *track = store_.Item(read.key);
        // Files that cannot be read keep their fields; entries gone or changed to another
        // type since they were named are left alone.
        if (track && read.fields && profile_.TypeOf(*track) == MediaType::Audio)
            store_.Change(read.key, [&](TrackInfo &entry) { MediaIntake::ApplyTags(entry, *read.fields, fixNames_); });
        // Skipped entries count too, so unreadable files do not hold the bar short of its total.
        ++count_;
        scan_.SetCaption2(TagReread::CountLine(count_, total_));
        if (scan_.SetCount(count_, total_)) {
            Cancel();
            scan_.ScanStop();
        }
    }
}

void TagRereadJob::finish()
{
    // Picks up results still waiting when the job ends; after a cancel they are dropped unapplied.
    applyBatches();
}
