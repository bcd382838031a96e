#include "SelectionNames.h"

#include "DeviceNaming.h"
#include "FatName.h"
#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"
#include "jobs/ParallelFor.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Tracks one thread names in one piece of the parallel loop.
constexpr size_t kChunk = 512;

// Of two tracks wanting one name, the one with the lower file number keeps it.
bool keepsTheName(const TrackInfo &a, const TrackInfo &b)
{
    if (a.Filenum() != b.Filenum())
        return a.Filenum() < b.Filenum();
    return a.FileName() < b.FileName();
}

} // namespace

std::vector<SelectionNames::Destination>
SelectionNames::Compute(const std::vector<const TrackInfo *> &tracks, const ActiveProfile &profile)
{
    const QString audio = QDir::cleanPath(profile.AudioTargetPath());
    const QString video = QDir::cleanPath(profile.VideoTargetPath());

    const DeviceNaming naming(profile.Profile());
    std::vector<Destination> destinations(tracks.size());
    std::vector<std::optional<FatName>> keys(tracks.size());
    // Each track's own name and its key depend on that track and the profile alone, so they
    // are made on the machine's threads; only settling shared names needs them all.
    ParallelFor(tracks.size(), kChunk, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const TrackInfo *track = tracks[i];
            if (!track)
                continue;
            const MediaType type = profile.TypeOf(*track);
            const std::optional<ConversionTarget> conversion = profile.ConversionOf(*track);
            QString name = naming.Name(*track, type, conversion ? ExtensionOf(*conversion) : QString());
            if (name.isEmpty())
                continue;
            destinations[i] = {type == MediaType::Audio ? audio : video, std::move(name)};
            keys[i] = destinations[i].Key();
        }
    });

    // The first track to want each name, and the tracks wanting a name already wanted.
    QHash<FatName, size_t> firstOf;
    firstOf.reserve(static_cast<qsizetype>(tracks.size()));
    QHash<size_t, std::vector<size_t>> others;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!keys[i])
            continue;
        const auto first = firstOf.constFind(*keys[i]);
        if (first == firstOf.cend())
            firstOf.insert(*keys[i], i);
        else
            others[first.value()].push_back(i);
    }

    // Every name a track gets by itself stays reserved, so a numbered name never takes one.
    // Shared names are settled in a fixed order, so the same selection gets the same names
    // in every run.
    std::vector<std::vector<size_t>> groups;
    for (auto it = others.begin(); it != others.end(); ++it) {
        std::vector<size_t> group{it.key()};
        group.insert(group.end(), it->begin(), it->end());
        std::sort(group.begin(), group.end(),
                  [&tracks](size_t a, size_t b) { return keepsTheName(*tracks[a], *tracks[b]); });
        groups.push_back(std::move(group));
    }
    std::sort(groups.begin(), groups.end(), [&destinations](const auto &a, const auto &b) {
        return destinations[a.front()].Key() < destinations[b.front()].Key();
    });
    QSet<FatName> numbered;
    for (const std::vector<size_t> &group : groups) {
        for (size_t k = 1; k < group.size(); ++k) {
            Destination &loser = destinations[group[k]];
            const QString base = loser.name;
            for (qsizetype number = 2;; ++number) {
                const QString candidate = DeviceNaming::NumberedName(base, number);
                const FatName key(loser.folder, candidate);
                if (!firstOf.contains(key) && !numbered.contains(key)) {
                    numbered.insert(key);
                    loser.name = candidate;
                    break;
                }
            }
        }
    }
    return destinations;
}
