#pragma once

#include "TagSource.h"
#include "device/ActiveProfile.h"
#include "jobs/HandOverQueue.h"
#include "jobs/Job.h"
#include "library/TrackKey.h"

#include <QString>

#include <optional>
#include <vector>

class LibraryStore;
class ScanProgress;

// The tag re-read of every audio entry (TagReread) as a job: on the job's thread the entries
// are named in short batches through the store's shared entry point and their files' tags
// read; on the owner thread each entry is refreshed in library order, with the count shown
// on the scan window. A Cancel there (SetCount's answer) or Cancel() stops after the entry
// in hand and closes the window; on completion the window stays open for the rebuild.
class TagRereadJob : public Job {
    Q_OBJECT
public:
    // Made on the store's owner thread; shows the scan window with its Cancel button.
    TagRereadJob(LibraryStore &store, const ActiveProfile &profile, const QString &fixNames, TagSource &tags,
                 ScanProgress &scan, QObject *parent = nullptr);
    ~TagRereadJob() override;

    // Entries refreshed so far (owner thread).
    qint64 Count() const { return count_; }

signals:
    // Tags wait for the owner thread.
    void batchReady();

protected:
    void Run() override;

private:
    struct Read {
        TrackKey key;
        std::optional<TagFields> fields;
    };
    void applyBatches();
    void finish();

    LibraryStore &store_;
    ActiveProfile profile_;
    QString fixNames_;
    TagSource &tags_;
    ScanProgress &scan_;
    qint64 total_ = 0;
    qint64 count_ = 0;
    HandOverQueue<Read> ready_;
};
