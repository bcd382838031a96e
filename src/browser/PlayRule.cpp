/*
 * Looks the key up in the library and lets the profile's media type for that entry decide.
 */
#include "PlayRule.h"

#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"

std::optional<bool> PlayRule::ForRow(const LibraryStore &db, const ActiveProfile &profile,
                                     const QString &key)
{
    const TrackInfo *track = db.Item(key);
    if (!track)
        return std::nullopt;
    return profile.TypeOf(*track) == MediaType::Audio;
}
