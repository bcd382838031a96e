#pragma once

#include "SyncMessage.h"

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
        Busy              // a sync is already running
    };

    End Ending = End::NoMedia;
    SyncMessage Message;
    qint64 Deleted = 0;
    qint64 Copied = 0;
    qint64 Failed = 0;

    // The sync did everything it had to do.
    bool Succeeded() const { return Ending == End::Complete || Ending == End::NothingToSync; }
};
