#pragma once

#include "PlayerFolderGuard.h"
#include "jobs/Job.h"

#include <QString>

#include <future>

class LibraryStore;
class VolumeInfoProvider;

// Lists the player's target folders ahead of a sync, while the library loads: the two wait
// on different disks. The listing touches neither the library nor any shared state.
class PlayerListingJob : public Job {
    Q_OBJECT
public:
    PlayerListingJob(const QString &drive, const VolumeInfoProvider &volumes, const LibraryStore &db,
                     const QString &audioFolder, const QString &videoFolder);
    ~PlayerListingJob() override;

    // The listing, once; it is ready when the job has run.
    std::future<PlayerListing> Listing() { return listing_.get_future(); }

protected:
    void Run() override;

private:
    PlayerFolderGuard guard_;
    std::promise<PlayerListing> listing_;
};
