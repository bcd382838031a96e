#pragma once

#include "MobileSelection.h"
#include "jobs/Job.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class LibraryStore;

// Add and Add All off the window's thread: looks the library keys up, describes the new
// entries, works out the selection's size on the player and writes the mobile library file
// (atomically). The new entries go out in batches as they are found; the mobile library
// takes them on its own thread.
class MobileAddJob : public Job {
    Q_OBJECT
public:
    struct Request {
        QStringList trackKeys;      // library keys, in view order
        QSet<QString> listed;       // the selection's keys already listed
        QStringList listedInOrder;  // the same in list order, for the file
        QString file;               // the mobile library file ("" writes none)
        qint64 clusterSize = 0;
        bool texts = true;          // whether entries get the text a list shows
    };

    // The job reads the library through the store's shared side, a batch at a time.
    MobileAddJob(const LibraryStore &db, Request request);
    ~MobileAddJob() override;

    // Once Finished has come.
    qsizetype Added() const { return added_; }
    bool Written() const { return written_; }
    // The whole selection's size on the player; not known while an entry's file has not
    // been asked its size (start-up).
    double SelectionTotal() const { return total_; }
    bool SizeKnown() const { return sizeKnown_; }

signals:
    void EntriesFound(const std::vector<MobileEntry> &entries);

protected:
    void Run() override;

private:
    void addSizesOf(const QStringList &keys);

    const LibraryStore &db_;
    Request request_;
    qsizetype added_ = 0;
    bool written_ = false;
    double total_ = 0;
    bool sizeKnown_ = true;
};
