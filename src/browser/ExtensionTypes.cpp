#include "ExtensionTypes.h"

#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

MediaType ExtensionTypes::Of(const TrackInfo &track)
{
    const QStringView name = track.NameInFolder();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without an extension of its own is left to the profile's rule, uncached.
    if (dot < 0)
        return profile_.TypeOf(track);
    const QStringView extension = name.sliced(dot + 1);
    for (const Known &known : known_) {
        if (known.extension == extension)
            return known.type;
    }
    const MediaType type = profile_.TypeOf(track);
    if (known_.size() < kMostKnown)
        known_.push_back({extension.toString(), type});
    return type;
}
