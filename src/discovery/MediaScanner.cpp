#include "MediaScanner.h"

#include "MediaRoutines.h"
#include "ScanProgress.h"
#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"

#include <algorithm>

MediaScanner::MediaScanner(LibraryStore &db, LibraryProgress &progress, TagSource &tags,
                           const ActiveProfile &profile, const QString &fixNames,
                           const QString &mediaFoldersPath, std::function<void()> yield)
    : db_(db), progress_(progress), intake_(db, tags, profile, fixNames), mediaFolders_(mediaFoldersPath),
      yield_(std::move(yield))
{
    DSearch.setYield(yield_);
    DSearch.setFollowSymlinks(true);
    QObject::connect(&DSearch, &SearchDir::DirCount, &DSearch,
                     [this](qint64 dCount) { progress_.SetCount(0, dCount); });
    // Events run by time, whether a folder holds one file or twenty thousand.
    QObject::connect(&DSearch, &SearchDir::DirectoryEnd, &DSearch, [this](const QString &) {
        yieldByTime_();
        progress_.IncCount();
    });
    QObject::connect(&DSearch, &SearchDir::File, &DSearch,
                     [this](const QString &fCode, const QString &fName) {
                         ++filesSeen_;
                         if (intake_.DSearch_File(fCode, fName))
                             ++entriesAdded_;
                         yieldByTime_();
                     });
}

void MediaScanner::AddMedia(const QString &sDir)
{
    const auto walk = std::find_if(listed_.begin(), listed_.end(),
                                   [&sDir](const FolderWalk &listed) { return listed.root() == sDir; });
    if (walk == listed_.end()) {
        DSearch.Search(sDir, MediaIntake::AudioCode());
        return;
    }
    FolderWalk taken = std::move(*walk);
    listed_.erase(walk);
    DSearch.Search(std::move(taken), MediaIntake::AudioCode());
}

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
    if (!mediaFolders_.exists())
        return;
    for (const QString &folder : UsableFolders(mediaFolders_))
        queue_.QueueFolder(folder);
    ProcessFolderQueue();
}

void MediaScanner::ProcessFolderQueue()
{
    // A run started while another is suspended below it shares the queue; the outer one
    // picks up its own folder again when it resumes.
    const QString outerFolder = queue_.CurrentWorkingFolder;
    ++runDepth_;
    progress_.SetCount(0, 100);
    while (std::optional<QString> folder = queue_.TakeNext()) {
        queue_.CurrentWorkingFolder = *folder;
        const qint64 added = entriesAdded_;
        AddMedia(*folder);
        // A folder that brought nothing new leaves the file as it is.
        if (entriesAdded_ != added || db_.NeedsWrite())
            db_.WriteDatabase();
        if (yield_)
            yield_();
    }
    --runDepth_;
    queue_.CurrentWorkingFolder = outerFolder;
    if (runDepth_ == 0)
        progress_.Hide();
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
    if (afterScan)
        afterScan();
    scan.ScanStop();
}
