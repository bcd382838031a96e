/*
 * Scans queued folders one at a time. startNext takes a folder and gives it to a job; when the job
 * finishes, folderDone adds up its counts, saves if needed and calls startNext again until the
 * queue is empty. job_ marks a run in progress: while it is set, ProcessFolderQueue starts nothing
 * and WhenIdle stores its step for later. The run moves on through job signals, so the owner
 * thread's events must keep running.
 */
#include "MediaScanner.h"

#include "FolderScanJob.h"
#include "MediaRoutines.h"
#include "ScanProgress.h"
#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"

#include <QEventLoop>

#include <algorithm>

MediaScanner::MediaScanner(LibraryStore &db, LibraryProgress &progress, TagSource &tags,
                           const ActiveProfile &profile, const QString &fixNames,
                           const QString &mediaFoldersPath, std::function<void()> saveLibrary)
    : db_(db), progress_(progress), tags_(tags), profile_(profile), fixNames_(fixNames),
      intake_(db, tags, profile, fixNames), mediaFolders_(mediaFoldersPath), saveLibrary_(std::move(saveLibrary))
{
    if (!saveLibrary_)
        saveLibrary_ = [this] { db_.WriteDatabase(); };
}

MediaScanner::~MediaScanner() = default;

QStringList MediaScanner::UsableFolders(const MediaFoldersFile &file)
{
    QStringList usable;
    for (const QString &folder : file.Read()) {
        if (MediaRoutines::FolderIsUsable(folder))
            usable << folder;
    }
    return usable;
}

void MediaScanner::ReadMediaFolders()
{
    // Without a list file no run starts and Idle is not emitted; a file with no usable folder
    // still goes through startNext.
    if (!mediaFolders_.exists())
        return;
    for (const QString &folder : UsableFolders(mediaFolders_))
        queue_.QueueFolder(folder);
    ProcessFolderQueue();
}

void MediaScanner::ProcessFolderQueue()
{
    if (job_)
        return;
    progress_.SetCount(0, 100);
    startNext();
}

void MediaScanner::RunQueueToEnd()
{
    ProcessFolderQueue();
    // With an empty queue Idle was already emitted inside ProcessFolderQueue, so entering the loop
    // now would wait for a signal that has passed.
    if (!job_)
        return;
    QEventLoop loop;
    connect(this, &MediaScanner::Idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void MediaScanner::startNext()
{
    const std::optional<QString> folder = queue_.TakeNext();
    if (!folder) {
        queue_.CurrentWorkingFolder.clear();
        progress_.Hide();
        std::vector<std::function<void()>> then;
        // Swapped into a local list, so a step that starts a new run and registers another step
        // does not change the list being walked.
        then.swap(whenIdle_);
        for (const std::function<void()> &step : then)
            step();
        emit Idle();
        return;
    }
    queue_.CurrentWorkingFolder = *folder;
    const auto walk = std::find_if(listed_.begin(), listed_.end(),
                                   [&](const FolderWalk &listed) { return listed.root() == *folder; });
    const bool listed = walk != listed_.end();
    // Moved out before the erase below destroys the stored element, so a listing made ahead serves
    // one scan; a later scan of the same root walks the tree afresh.
    FolderWalk taken = listed ? std::move(*walk) : FolderWalk(*folder, true);
    if (listed)
        listed_.erase(walk);
    job_ = std::make_unique<FolderScanJob>(db_, tags_, profile_, fixNames_, std::move(taken), listed);
    connect(job_.get(), &FolderScanJob::DirCount, this, [this](qint64 count) {
        progress_.SetCount(0, count);
        emit DirCount(count);
    });
    connect(job_.get(), &FolderScanJob::DirectoryStart, this, &MediaScanner::DirectoryStart);
    connect(job_.get(), &FolderScanJob::FoldersDone, this,
            [this](qint64 done, qint64 total) { progress_.SetCount(done, total); });
    connect(job_.get(), &Job::Finished, this, &MediaScanner::folderDone);
    job_->Start();
}

void MediaScanner::folderDone()
{
    // The job goes once its own signal has been handled.
    FolderScanJob *done = job_.release();
    // job_ is already empty here, which lets startNext install the next job; done stays readable
    // below because deletion waits for the event loop.
    done->deleteLater();
    filesSeen_ += done->FilesSeen();
    entriesAdded_ += done->EntriesAdded();
    if (done->CancelRequested()) {
        // The program is quitting: what was to follow the scans is not begun.
        queue_.CurrentWorkingFolder.clear();
        whenIdle_.clear();
        emit Idle();
        return;
    }
    // A folder that brought nothing new leaves the file as it is.
    if (done->EntriesAdded() > 0 || db_.NeedsWrite())
        saveLibrary_();
    startNext();
}

void MediaScanner::CancelWalker()
{
    // The queue is drained first, then the job is cancelled; when it finishes, folderDone takes
    // its cancel branch instead of starting another folder.
    while (queue_.TakeNext()) {
    }
    if (job_)
        job_->Cancel();
}

void MediaScanner::WhenIdle(std::function<void()> then)
{
    if (!job_) {
        then();
        return;
    }
    whenIdle_.push_back(std::move(then));
}

bool MediaScanner::ImportFile(const QString &path)
{
    const bool added = intake_.DSearch_File(MediaIntake::AudioCode(), path);
    if (added)
        ++entriesAdded_;
    return added;
}

void MediaScanner::RebuildLibrary(ScanProgress &scan, const std::function<void()> &afterScan)
{
    scan.ScanStart(false);
    scan.SetCaption(RebuildCaption());
    ReadMediaFolders();
    // Runs at once if no scan was started. Otherwise the step holds scan by reference, so the
    // window object must outlive the run, while afterScan is copied.
    WhenIdle([&scan, afterScan] {
        if (afterScan)
            afterScan();
        scan.ScanStop();
    });
}
