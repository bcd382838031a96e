#include "ExtensionTypes.h"

#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

MediaType ExtensionTypes::Of(const TrackInfo &track)
{
    const QString &name = track.FileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QStringView extension = dot < 0 ? QStringView(name) : QStringView(name).sliced(dot + 1);
    for (const Known &known : known_) {
        if (known.extension == extension)
            return known.type;
    }
    const MediaType type = profile_.TypeOf(track);
    if (known_.size() < kMostKnown)
        known_.push_back({extension.toString(), type});
    return type;
}
