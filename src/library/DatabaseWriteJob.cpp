/*
 * Runs one store write on the job's thread, handing it the cancel check as a callback.
 */
#include "DatabaseWriteJob.h"

DatabaseWriteJob::DatabaseWriteJob(LibraryStore &store, QObject *parent) : Job(parent), store_(store) {}

DatabaseWriteJob::~DatabaseWriteJob()
{
    StopAndWait();
}

void DatabaseWriteJob::Run()
{
    outcome_ = store_.WriteDatabaseShared([this] { return CancelRequested(); });
}
