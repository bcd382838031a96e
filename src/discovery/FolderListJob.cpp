/*
 * Walks each root in turn on the job's thread, collecting one FolderWalk per root and passing each
 * a cancel check.
 */
#include "FolderListJob.h"

FolderListJob::FolderListJob(QStringList roots, QObject *parent) : Job(parent), roots_(std::move(roots)) {}

FolderListJob::~FolderListJob()
{
    // Must happen here: Run uses roots_ and walks_, which are destroyed before the base class
    // destructor runs.
    StopAndWait();
}

void FolderListJob::Run()
{
    const auto stop = [this] { return CancelRequested(); };
    for (const QString &root : std::as_const(roots_)) {
        walks_.emplace_back(root, true);
        walks_.back().List(stop);
    }
}
