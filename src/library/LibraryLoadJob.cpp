/*
 * Runs a library load as a job: the constructor closes the file to writes, the worker fills a
 * private collection, and handOver passes it to the store unless the job was cancelled.
 */
#include "LibraryLoadJob.h"

#include "Tracks.h"

LibraryLoadJob::LibraryLoadJob(LibraryStore &store, QString fixNames, QObject *parent)
    : Job(parent), store_(store), fixNames_(std::move(fixNames)), loaded_(std::make_unique<Tracks>())
{
    store_.BeginLoad();
    connect(this, &Job::Finished, this, &LibraryLoadJob::handOver);
}

LibraryLoadJob::~LibraryLoadJob()
{
    // Run uses members of this class, so the thread must have ended before they are destroyed,
    // which the base destructor would be too late for.
    StopAndWait();
}

void LibraryLoadJob::Run()
{
    result_ = store_.LoadFile(*loaded_, fixNames_, [this] { return CancelRequested(); });
}

void LibraryLoadJob::handOver()
{
    if (CancelRequested())
        return;
    store_.FinishLoad(result_, std::move(loaded_));
    emit Loaded();
}
