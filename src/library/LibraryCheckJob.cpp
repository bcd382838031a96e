#include "LibraryCheckJob.h"

#include <algorithm>
#include <utility>

namespace {

// Entries asked about in one batch: one short hold of the shared lock to name them, one
// short write on the owner thread to set their sizes.
constexpr qint64 kBatch = 4096;

} // namespace

LibraryCheckJob::LibraryCheckJob(LibraryStore &store, LibraryStore::KnownPresence known, QObject *parent)
    : Job(parent), store_(store), known_(std::move(known))
{
    store_.BeginCheck();
    connect(this, &LibraryCheckJob::batchReady, this, &LibraryCheckJob::applyBatches);
    connect(this, &Job::Finished, this, &LibraryCheckJob::finish);
}

LibraryCheckJob::~LibraryCheckJob()
{
    StopAndWait();
}

void LibraryCheckJob::Run()
{
    // Plain names, not a structured binding: the lambdas below capture them.
    const auto counts = store_.ReadShared([](const LibraryStore &store) {
        return std::pair(store.Count(), store.LastKeyNumber());
    });
    const auto total = counts.first;
    const auto last = counts.second;
    qint64 next = 1;
    qint64 done = 0;
    while (next <= last && !CancelRequested()) {
        Batch batch;
        std::vector<QString> names;
        store_.ReadShared([&](const LibraryStore &store) {
            for (const qint64 end = std::min(last + 1, next + kBatch); next < end; ++next) {
                if (const TrackInfo *track = store.Item(TrackKey(next))) {
                    batch.keys.push_back(track->Key);
                    names.push_back(track->FileName());
                }
            }
        });
        batch.facts = store_.FactsOf(names, known_);
        done += static_cast<qint64>(batch.keys.size());
        if (ready_.Add(std::move(batch)))
            emit batchReady();
        emit Progress(done, total);
    }
}

void LibraryCheckJob::applyBatches()
{
    for (const Batch &batch : ready_.TakeAll()) {
        store_.ApplyFileFacts(batch.keys, batch.facts, drop_);
        checked_ += static_cast<qint64>(batch.keys.size());
    }
}

void LibraryCheckJob::finish()
{
    applyBatches();
    if (CancelRequested())
        return;
    store_.FinishCheck(drop_);
    emit Checked();
}
