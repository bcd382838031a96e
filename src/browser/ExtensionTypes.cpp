#include "ExtensionTypes.h"

#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

MediaType ExtensionTypes::Of(const TrackInfo &track)
{
    // Read from the name part; a name without a dot reads from the whole path, as ever.
    const QStringView ownName = track.FileNameParts().name;
    const QString path = ownName.contains(u'.') ? QString() : track.FileName();
    const QStringView name = path.isEmpty() ? ownName : QStringView(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QStringView extension = dot < 0 ? name : name.sliced(dot + 1);
    for (const Known &known : known_) {
        if (known.extension == extension)
            return known.type;
    }
    const MediaType type = profile_.TypeOf(track);
    if (known_.size() < kMostKnown)
        known_.push_back({extension.toString(), type});
    return type;
}
