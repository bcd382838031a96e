#include "SelectionNames.h"

#include "DeviceNaming.h"
#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

struct Claim {
    QString folded;
    qint64 filenum = 0;
    QString fileName;
    size_t index = 0;
};

bool before(const Claim &a, const Claim &b)
{
    if (a.folded != b.folded)
        return a.folded < b.folded;
    if (a.filenum != b.filenum)
        return a.filenum < b.filenum;
    return a.fileName < b.fileName;
}

} // namespace

QString SelectionNames::FoldedPath(const QString &folder, const QString &name)
{
    return DeviceNaming::FatFold(folder) + QLatin1Char('/') + DeviceNaming::FatFold(name);
}

std::vector<SelectionNames::Destination>
SelectionNames::Compute(const std::vector<const TrackInfo *> &tracks, const ActiveProfile &profile)
{
    const QString audio = QDir::cleanPath(profile.AudioTargetPath());
    const QString video = QDir::cleanPath(profile.VideoTargetPath());
    const QString foldedAudio = DeviceNaming::FatFold(audio) + QLatin1Char('/');
    const QString foldedVideo = DeviceNaming::FatFold(video) + QLatin1Char('/');

    std::vector<Destination> destinations(tracks.size());
    std::vector<Claim> claims;
    claims.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TrackInfo *track = tracks[i];
        if (!track)
            continue;
        const MediaType type = profile.TypeOf(*track);
        if (type == MediaType::Unsupported)
            continue;
        const QString name = DeviceNaming::MobileName(*track, profile.Profile());
        if (name.isEmpty())
            continue;
        const bool isAudio = type == MediaType::Audio;
        const QString folded = (isAudio ? foldedAudio : foldedVideo) + DeviceNaming::FatFold(name);
        destinations[i] = {isAudio ? audio : video, name, folded};
        claims.push_back({folded, track->Filenum(), track->FileName(), i});
    }

    // Every name a track gets by itself stays reserved, so a numbered name never takes one.
    std::sort(claims.begin(), claims.end(), before);
    QSet<QString> taken;
    taken.reserve(static_cast<qsizetype>(claims.size()));
    for (const Claim &claim : claims)
        taken.insert(claim.folded);

    for (size_t i = 1; i < claims.size(); ++i) {
        if (claims[i].folded != claims[i - 1].folded)
            continue;
        Destination &loser = destinations[claims[i].index];
        const QString foldedFolder = DeviceNaming::FatFold(loser.folder) + QLatin1Char('/');
        const QString base = loser.name;
        for (qsizetype number = 2;; ++number) {
            const QString candidate = DeviceNaming::NumberedName(base, number);
            const QString folded = foldedFolder + DeviceNaming::FatFold(candidate);
            if (!taken.contains(folded)) {
                taken.insert(folded);
                loser.name = candidate;
                loser.folded = folded;
                break;
            }
        }
    }
    return destinations;
}
