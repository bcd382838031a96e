#pragma once

#include "FolderQueue.h"
#include "FolderWalk.h"
#include "MediaFoldersFile.h"
#include "MediaIntake.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ActiveProfile;
class FolderScanJob;
class LibraryProgress;
class LibraryStore;
class ScanProgress;
class TagSource;

// The media-folder scans of the library: a queue of folders, each scanned by a job
// (FolderScanJob) in turn, the progress bar, and a save of the library after each folder.
// Everything here runs on the library's owner thread and returns at once; the scans go on
// from its event loop.
class MediaScanner : public QObject {
    Q_OBJECT
public:
    // profile and fixNames are the live values the owner keeps current; each scan takes
    // them as they are when it starts. saveLibrary writes Db.txt (by default at once, here).
    MediaScanner(LibraryStore &db, LibraryProgress &progress, TagSource &tags, const ActiveProfile &profile,
                 const QString &fixNames, const QString &mediaFoldersPath, std::function<void()> saveLibrary = {});
    ~MediaScanner() override;
    MediaScanner(const MediaScanner &) = delete;
    MediaScanner &operator=(const MediaScanner &) = delete;

    // Queues every usable folder of MediaFolders.txt and runs the queue (a running scan
    // reaches them in turn).
    void ReadMediaFolders();
    // The folders of the file that can be scanned, in the file's order.
    static QStringList UsableFolders(const MediaFoldersFile &file);
    // Trees listed ahead (while the library loaded): the scan of a folder with the same root
    // reports from its walk instead of listing the tree again.
    void UseListed(std::vector<FolderWalk> walks) { listed_ = std::move(walks); }
    void QueueFolder(const QString &path) { queue_.QueueFolder(path); }
    // Starts scanning the queued folders one by one until the queue is empty, unless a scan
    // runs already: that one reaches them in turn.
    void ProcessFolderQueue();
    // The same, and runs this thread's events until the queue is empty (velmora-cli, tests).
    void RunQueueToEnd();
    // A queue run is in progress.
    bool Scanning() const { return job_ != nullptr; }
    const QString &CurrentWorkingFolder() const { return queue_.CurrentWorkingFolder; }
    // Ends the scan in progress and forgets the queued folders (the program is quitting).
    void CancelWalker();
    // Runs then once no scan runs: at once when none does, else when the queue has run dry.
    void WhenIdle(std::function<void()> then);
    // One file through intake as the Import command passes it; true when it was added.
    bool ImportFile(const QString &path);

    // Re-scans the media folders under the scan window; afterScan, while the window still
    // shows, refills the views and shows the default mobile library again.
    void RebuildLibrary(ScanProgress &scan, const std::function<void()> &afterScan);
    static QString RebuildCaption() { return QStringLiteral("Rebuilding Library DB.\r\nPlease Wait..."); }

    MediaFoldersFile &mediaFolders() { return mediaFolders_; }

    // Files the walker reported and entries intake added, since the scanner was made.
    qint64 filesSeen() const { return filesSeen_; }
    qint64 entriesAdded() const { return entriesAdded_; }

signals:
    // From the scan in progress, on the owner thread.
    void DirCount(qint64 count);
    void DirectoryStart(const QString &folder);
    // The queue has run dry, or the scans were cancelled.
    void Idle();

private:
    void startNext();
    void folderDone();

    LibraryStore &db_;
    LibraryProgress &progress_;
    TagSource &tags_;
    const ActiveProfile &profile_;
    const QString &fixNames_;
    MediaIntake intake_;
    MediaFoldersFile mediaFolders_;
    FolderQueue queue_;
    std::function<void()> saveLibrary_;
    std::vector<FolderWalk> listed_;
    std::unique_ptr<FolderScanJob> job_;
    std::vector<std::function<void()>> whenIdle_;
    qint64 filesSeen_ = 0;
    qint64 entriesAdded_ = 0;
};
