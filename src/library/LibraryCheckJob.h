#pragma once

#include "LibraryStore.h"
#include "jobs/HandOverQueue.h"
#include "jobs/Job.h"

#include <optional>
#include <vector>

// The check of every entry's file after a load or a scan (LibraryStore::PruneLibrary's work):
// the files are asked their size and time on the machine's threads, in batches read from the
// store through its shared entry point; each batch's answers are set on the owner thread as
// it arrives. Once all are in, sizesKnown goes out and the entries whose file has gone or
// repeats one met before are dropped, also on the owner thread. A cancelled check drops
// nothing.
class LibraryCheckJob : public Job {
    Q_OBJECT
public:
    // Made on the store's owner thread. known, when set, tells of files a folder listing has
    // just shown (LibraryStore::PruneLibrary); it is asked on other threads.
    explicit LibraryCheckJob(LibraryStore &store, LibraryStore::KnownPresence known = {}, QObject *parent = nullptr);
    ~LibraryCheckJob() override;

    // The entries dropped; known once Checked has arrived.
    qint64 Dropped() const { return static_cast<qint64>(drop_.size()); }
    // Once Checked has arrived: Db.txt should be written (the library held entries and the
    // file does not hold what it holds now), as LibraryStore::PruneLibrary writes it.
    bool WriteNeeded() const { return checked_ > 0 && store_.NeedsWrite(); }

signals:
    // On the owner thread, once every size is set and the entries to drop are gone (not
    // after a cancel); before Finished reaches other receivers.
    void Checked();
    // A batch of answers waits for the owner thread.
    void batchReady();

protected:
    void Run() override;

private:
    struct Batch {
        std::vector<TrackKey> keys;
        std::vector<std::optional<LibraryStore::FileFacts>> facts;
    };
    void applyBatches();
    void finish();

    LibraryStore &store_;
    LibraryStore::KnownPresence known_;
    HandOverQueue<Batch> ready_;
    std::vector<TrackKey> drop_;
    qint64 checked_ = 0;
};
