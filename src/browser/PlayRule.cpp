#include "PlayRule.h"

#include "device/MediaType.h"
#include "library/Tracks.h"

std::optional<bool> PlayRule::ForRow(const Tracks &db, const QString &key)
{
    const TrackInfo *track = db.Item(key);
    if (!track)
        return std::nullopt;
    return track->MediaType() == MediaAudio;
}
