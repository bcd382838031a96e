#include "SyncPlanner.h"

#include "FatName.h"
#include "convert/ConvertedCache.h"
#include "device/ActiveProfile.h"
#include "formats/FormatTagFile.h"
#include "library/FileExtension.h"
#include "library/TrackInfo.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QVarLengthArray>

#include <cstdlib>
#include <limits>

SyncPlanner::Verdict SyncPlanner::QuickCheck(qint64 playerSize, qint64 playerMtimeNs,
                                             qint64 sourceSize, qint64 sourceMtimeNs)
{
    if (playerSize != sourceSize)
        return Verdict::Replace;
    const qint64 newer = playerMtimeNs - sourceMtimeNs;
    if (std::llabs(newer) <= kTimeWindowNs)
        return Verdict::Current;
    return newer > 0 ? Verdict::SetTime : Verdict::Replace;
}

SyncPlanner::SyncPlanner(const ActiveProfile &profile, QStringList takenFolders,
                         std::function<bool(const QString &)> mayDelete)
    : profile_(profile), takenFolders_(std::move(takenFolders)), mayDelete_(std::move(mayDelete))
{
}

SyncPlanner::Copied SyncPlanner::copiedFile(const TrackInfo &track,
                                            const FileSystem::FileStatus &source) const
{
    const QString &own = track.FileName();
    const std::optional<ConversionTarget> conversion = cache_ ? profile_.ConversionOf(track) : std::nullopt;
    if (!conversion)
        return {own, source.size, std::nullopt, 0};
    const QString converted = cache_->PathFor(own, source.size, source.mtimeNs, *conversion);
    if (const std::optional<FileSystem::FileStatus> done = FileSystem::StatusOf(converted))
        return {converted, done->size, std::nullopt, 0};
    // Until it has been converted once, its size is its length at the encoder's usual rate;
    // a file whose length is unknown counts at its own size.
    const double seconds = FormatTagFile::Read(own).value_or(FormatTags()).Length;
    const qint64 estimate = seconds > 0
                                ? static_cast<qint64>(seconds * TypicalBitRateKbps(*conversion) * 1000 / 8)
                                : source.size;
    return {converted, estimate, conversion, seconds};
}

SyncPlan SyncPlanner::Build(const std::vector<PlayerFile> &files,
                            const std::vector<Selected> &selection, bool full) const
{
    SyncPlan plan;

    // Player files by name as FAT compares names; a case-sensitive player may hold several,
    // chained through sameName.
    QHash<FatName, size_t> byName;
    byName.reserve(static_cast<qsizetype>(files.size()));
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    std::vector<size_t> sameName(files.size(), kNone);
    for (size_t i = 0; i < files.size(); ++i) {
        const PlayerFile &file = files[i];
        if (file.kind == PlayerFile::Kind::Leftover) {
            plan.leftovers.append(file.Path());
            continue;
        }
        if (file.kind == PlayerFile::Kind::Media)
            ++plan.playerFiles;
        size_t &first = byName[FatName(file.folder, file.name)];
        if (first != 0)
            sameName[i] = first - 1;
        first = i + 1;  // 0 is "none yet"
    }

    std::vector<bool> kept(files.size(), false);
    const auto mayDelete = [this](const QString &path) { return mayDelete_ && mayDelete_(path); };
    const auto removeOld = [&](size_t i) {
        if (mayDelete(files[i].Path()))
            plan.deletions.push_back({files[i].Path(), files[i].size, false});
    };

    // The sources' sizes and times for the quick check, asked folder by folder, unless the
    // library has just asked them.
    std::vector<std::optional<FileSystem::FileStatus>> checked(selection.size());
    QStringList sources;
    sources.reserve(static_cast<qsizetype>(selection.size()));
    for (size_t k = 0; k < selection.size(); ++k) {
        const Selected &item = selection[k];
        const bool wanted = item.track && !item.destination.IsEmpty();
        if (wanted && checkedTimes_ && item.track->FileSize >= 0) {
            if (const std::optional<qint64> time = checkedTimes_(*item.track))
                checked[k] = FileSystem::FileStatus{item.track->FileSize, *time};
        }
        sources.append(wanted && !checked[k] ? item.track->FileName() : QString());
    }
    std::vector<std::optional<FileSystem::FileStatus>> statuses = FileSystem::StatusOfFiles(sources);
    for (size_t k = 0; k < selection.size(); ++k) {
        if (checked[k])
            statuses[k] = checked[k];
    }

    for (size_t k = 0; k < selection.size(); ++k) {
        const Selected &item = selection[k];
        const SelectionNames::Destination &destination = item.destination;
        if (!item.track || destination.IsEmpty())
            continue;
        QVarLengthArray<size_t, 4> candidates;
        for (size_t i = byName.value(destination.Key()) - 1; i != kNone; i = sameName[i])
            candidates.append(i);
        // Whatever happens to the track, no file under its name is stale.
        for (const size_t i : candidates)
            kept[i] = true;

        std::optional<size_t> exact;
        QVarLengthArray<size_t, 4> others;
        for (const size_t i : candidates) {
            const PlayerFile &file = files[i];
            if (file.folder == destination.folder && file.name == destination.name)
                exact = i;
            else if (file.kind == PlayerFile::Kind::Media)
                others.push_back(i);
        }
        if (exact && files[*exact].kind != PlayerFile::Kind::Media) {
            plan.blocked.push_back({destination.Path(), QStringLiteral("a link or special file is in the way")});
            continue;
        }
        if (!takenFolders_.contains(destination.folder)) {
            plan.blocked.push_back({destination.Path(), QStringLiteral("the folder is missing or not on the player")});
            continue;
        }
        // A vanished source keeps its copy, if any, and copies nothing.
        const std::optional<FileSystem::FileStatus> &source = statuses[k];
        if (!source)
            continue;

        // The player's copy: under the exact name, or else under another spelling of it
        // (the same file on FAT; on a case-sensitive player, the first by name).
        std::optional<size_t> copy = exact;
        for (const size_t i : others) {
            if (!exact && (!copy || files[i].name < files[*copy].name))
                copy = i;
        }
        for (const size_t i : others) {
            if (i != copy)
                removeOld(i);
        }
        const Copied copied = copiedFile(*item.track, *source);
        if (copy && !full) {
            const PlayerFile &file = files[*copy];
            // A converted copy carries its source's time; with the converted file gone from
            // the cache, that time alone tells a current copy.
            const Verdict verdict = copied.conversion
                                        ? (std::llabs(file.mtimeNs - source->mtimeNs) <= kTimeWindowNs
                                               ? Verdict::Current
                                               : Verdict::Replace)
                                        : QuickCheck(file.size, file.mtimeNs, copied.size, source->mtimeNs);
            if (verdict == Verdict::Current)
                continue;
            if (verdict == Verdict::SetTime) {
                plan.timeFixes.push_back({file.Path(), source->mtimeNs});
                continue;
            }
        }
        SyncPlan::Transfer transfer{item.key, copied.path, item.track->FileName(), destination.Path(),
                                    copied.size, source->mtimeNs, copied.conversion, copied.seconds};
        if (copy) {
            if (!mayDelete(files[*copy].Path())) {
                plan.blocked.push_back({transfer.destination, QStringLiteral("the file there may not be replaced")});
                continue;
            }
            transfer.replaces = true;
            transfer.oldSize = files[*copy].size;
            // Renamed over in one step when it is the exact name; another spelling goes first,
            // since on a case-sensitive player the new copy would not replace it.
            transfer.inPlace = copy == exact;
            if (!transfer.inPlace)
                removeOld(*copy);
        }
        plan.transfers.push_back(std::move(transfer));
    }

    for (size_t i = 0; i < files.size(); ++i) {
        const PlayerFile &file = files[i];
        if (kept[i] || file.kind != PlayerFile::Kind::Media)
            continue;
        // Files the profile does not play are never deleted, in either kind of sync.
        if (!profile_.Plays(ExtensionOfPath(file.name)))
            continue;
        if (mayDelete(file.Path()))
            plan.deletions.push_back({file.Path(), file.size, true});
    }
    return plan;
}
