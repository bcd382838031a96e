#pragma once

#include "LibraryStore.h"
#include "jobs/Job.h"

#include <QString>

#include <memory>

class Tracks;

// The start-up load of Db.txt: the file is read and parsed on the job's thread into a
// collection of its own, which the owner thread hands to the store in one step once the read
// is done. From the job's making until then every write of the file is refused, and a load
// cancelled part way hands nothing over: the file is never replaced by half a library.
class LibraryLoadJob : public Job {
    Q_OBJECT
public:
    // Made on the store's owner thread; names are fixed as fixNames says.
    LibraryLoadJob(LibraryStore &store, QString fixNames, QObject *parent = nullptr);
    ~LibraryLoadJob() override;

    // How the read went; known once Loaded has arrived.
    LibraryStore::ReadResult Result() const { return result_; }

signals:
    // On the owner thread, once the store holds what was read (not after a cancel); before
    // Finished reaches other receivers.
    void Loaded();

protected:
    void Run() override;

private:
    void handOver();

    LibraryStore &store_;
    QString fixNames_;
    std::unique_ptr<Tracks> loaded_;
    LibraryStore::ReadResult result_ = LibraryStore::ReadResult::Missing;
};
