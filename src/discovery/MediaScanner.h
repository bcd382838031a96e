#pragma once

#include "FolderQueue.h"
#include "MediaFoldersFile.h"
#include "MediaIntake.h"
#include "SearchDir.h"
#include "library/TimedYield.h"

#include <QString>

#include <functional>
#include <vector>

class ActiveProfile;
class LibraryProgress;
class LibraryStore;
class ScanProgress;
class TagSource;

// The media-folder scans of the library: the walker over each queued folder, intake of every
// file it reports, the progress bar, and a database write after each folder.
class MediaScanner {
public:
    // profile and fixNames are the live values the owner keeps current.
    MediaScanner(LibraryStore &db, LibraryProgress &progress, TagSource &tags, const ActiveProfile &profile,
                 const QString &fixNames, const QString &mediaFoldersPath, std::function<void()> yield);
    MediaScanner(const MediaScanner &) = delete;
    MediaScanner &operator=(const MediaScanner &) = delete;

    // Scans one folder tree with the code "audio"; returns when the search is done.
    void AddMedia(const QString &sDir);
    // Queues every usable folder of MediaFolders.txt and runs the queue (even inside a
    // running one: the two share the queue).
    void ReadMediaFolders();
    // The folders of the file that can be scanned, in the file's order.
    static QStringList UsableFolders(const MediaFoldersFile &file);
    // Trees listed ahead (on another thread while the library loaded): the scan of a folder
    // with the same root reports from its walk instead of listing the tree again.
    void UseListed(std::vector<FolderWalk> walks) { listed_ = std::move(walks); }
    void QueueFolder(const QString &fName) { queue_.QueueFolder(fName); }
    // Scans queued folders one by one until the queue is empty.
    void ProcessFolderQueue();
    // A queue run is in progress.
    bool Scanning() const { return !queue_.CurrentWorkingFolder.isEmpty(); }
    const QString &CurrentWorkingFolder() const { return queue_.CurrentWorkingFolder; }
    // The walker stops listing files.
    void CancelWalker() { DSearch.Cancel(); }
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

    SearchDir DSearch;

private:
    LibraryStore &db_;
    LibraryProgress &progress_;
    MediaIntake intake_;
    MediaFoldersFile mediaFolders_;
    FolderQueue queue_;
    std::function<void()> yield_;
    TimedYield yieldByTime_{yield_};
    std::vector<FolderWalk> listed_;
    int runDepth_ = 0;
    qint64 filesSeen_ = 0;
    qint64 entriesAdded_ = 0;
};
