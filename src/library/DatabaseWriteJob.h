#pragma once

#include "LibraryStore.h"
#include "jobs/Job.h"

// One write of Db.txt on the job's thread, reading the store through its shared entry point
// (LibraryStore::WriteDatabaseShared). The file is replaced atomically, whole or not at all.
class DatabaseWriteJob : public Job {
    Q_OBJECT
public:
    explicit DatabaseWriteJob(LibraryStore &store, QObject *parent = nullptr);
    ~DatabaseWriteJob() override;

    // How the write went; known once Run() has returned.
    const LibraryStore::SharedWrite &Outcome() const { return outcome_; }

protected:
    void Run() override;

private:
    LibraryStore &store_;
    LibraryStore::SharedWrite outcome_;
};
