/*
 * Takes the target folders at construction and lists them in Run, handing the result over through
 * a promise.
 */
#include "PlayerListingJob.h"

PlayerListingJob::PlayerListingJob(const QString &drive, const VolumeInfoProvider &volumes,
                                   const LibraryStore &db, const QString &audioFolder,
                                   const QString &videoFolder)
    : guard_(drive, volumes, db)
{
    guard_.AddFolder(audioFolder);
    guard_.AddFolder(videoFolder);
}

PlayerListingJob::~PlayerListingJob()
{
    // Run uses guard_ and listing_, so it must end before they are destroyed.
    StopAndWait();
}

void PlayerListingJob::Run()
{
    listing_.set_value(guard_.List());
}
