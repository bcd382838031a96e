#pragma once

#include "FolderWalk.h"
#include "MediaIntake.h"
#include "device/ActiveProfile.h"
#include "jobs/HandOverQueue.h"
#include "jobs/Job.h"

#include <QString>
#include <QStringList>

#include <atomic>

class LibraryStore;
class TagSource;
class TrackInfo;

// The scan of one media folder tree for the library. On the job's thread it lists the tree
// (unless it was listed already), asks the store in batches which of the files it holds,
// and builds the entries of the new ones, reading several files' tags at once; the entries
// join the store on the owner thread, batch by batch, where a file the store holds by then
// is passed over and file numbers are given. After a cancel nothing more joins.
class FolderScanJob : public Job {
    Q_OBJECT
public:
    // Made on the store's owner thread; the profile and the FixNames value in force now rule
    // the whole scan. listed: the walk has been listed (FolderWalk::List).
    FolderScanJob(LibraryStore &store, TagSource &tags, const ActiveProfile &profile, const QString &fixNames,
                  FolderWalk walk, bool listed, QObject *parent = nullptr);
    ~FolderScanJob() override;

    // Files the walk reported, so far.
    qint64 FilesSeen() const { return filesSeen_.load(); }
    // Entries that joined the store (owner thread).
    qint64 EntriesAdded() const { return added_; }

signals:
    // The number of folders of the tree, before any is scanned.
    void DirCount(qint64 count);
    // A folder the walk enters: the tree's own, then others now and then.
    void DirectoryStart(const QString &folder);
    // Folders whose new entries have been handed over, of the tree's count: the first, the
    // last, and now and then in between.
    void FoldersDone(qint64 done, qint64 total);
    // Entries wait for the owner thread.
    void batchReady();

protected:
    void Run() override;

private:
    void reported(const QString &file);
    void handOver();
    void applyBatches();

    LibraryStore &store_;
    ActiveProfile profile_;
    QString fixNames_;
    MediaIntake intake_;
    FolderWalk walk_;
    bool listed_;
    // The job's thread only: files reported and not yet handed over.
    QStringList pending_;
    std::atomic<qint64> filesSeen_{0};
    HandOverQueue<TrackInfo> ready_;
    qint64 added_ = 0;
};
