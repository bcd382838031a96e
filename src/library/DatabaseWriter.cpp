/*
 * Allows one write job at a time and folds requests made meanwhile into a single follow-up,
 * started when the job's end is handled.
 */
#include "DatabaseWriter.h"

#include "DatabaseWriteJob.h"
#include "LibraryStore.h"

DatabaseWriter::DatabaseWriter(LibraryStore &store, QObject *parent) : QObject(parent), store_(store) {}

DatabaseWriter::~DatabaseWriter() = default;

void DatabaseWriter::Request()
{
    if (job_) {
        pending_ = true;
        return;
    }
    start();
}

void DatabaseWriter::start()
{
    pending_ = false;
    job_ = std::make_unique<DatabaseWriteJob>(store_);
    connect(job_.get(), &Job::Finished, this, &DatabaseWriter::ended);
    job_->Start();
}

void DatabaseWriter::ended()
{
    // The job is deleted once its own signal has been handled.
    DatabaseWriteJob *job = job_.release();
    // Deletion waits for the event loop, so the outcome can still be read below.
    job->deleteLater();
    const LibraryStore::SharedWrite outcome = job->Outcome();
    if (outcome.written)
        store_.DatabaseWritten(outcome.generation);
    emit Written(outcome.written);
    if (pending_)
        start();
}

bool DatabaseWriter::Finish()
{
    // The write at the end covers any waiting request.
    pending_ = false;
    if (job_) {
        job_->disconnect(this);
        // Waiting first lets the write complete; the job's destructor alone would cancel it.
        job_->Wait();
        job_.reset();
    }
    return store_.WriteDatabase();
}
