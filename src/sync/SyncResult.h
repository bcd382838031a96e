#pragma once

#include "SyncMessage.h"
#include "SyncPlan.h"

#include <QtGlobal>

// How a sync ended, what it did and the message it ended with.
struct SyncResult {
    enum class End {
        NoMedia,          // "Remote media not detected!": nothing was touched
        NoRemoteSystem,   // "Remote system not detected!"
        NotEnoughSpace,   // the missing tracks do not fit: nothing copied
        NothingToSync,
        Complete,
        OutOfSpace,       // the player filled up during copying
        Canceled,
        CopyFailed,       // some copies failed: never reported as complete
        MediaLost,        // the player went away during the sync
        Busy,             // a sync is already running
        DeletionRefused,  // a large deletion was not confirmed: nothing was touched
        DryRun            // only the plan was made
    };

    End Ending = End::NoMedia;
    SyncMessage Message;
    qint64 Deleted = 0;
    qint64 Copied = 0;
    qint64 Replaced = 0;
    qint64 TimesSet = 0;
    qint64 Failed = 0;
    // What the sync set out to do (the whole answer of a dry run).
    SyncPlan Plan;

    // The sync did everything it had to do (or the dry run made its plan).
    bool Succeeded() const
    {
        return Ending == End::Complete || Ending == End::NothingToSync || Ending == End::DryRun;
    }
};
