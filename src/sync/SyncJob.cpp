/*
 * Runs one sync of selected library tracks to a player. Run resolves the selection's keys into
 * track entries, then either stops after planning (a dry run) or goes through SyncMedia: plan,
 * confirm, delete, recheck the card, compare sizes, copy. The steps share plan_, the counters and
 * the failure list. A step that returns an optional result goes on when it is empty and stops the
 * sync when it holds one. The endings of SyncMedia all go through end(), which stops conversions,
 * flushes the player and fills the result. The order matters: the space check counts on deletions
 * being done, and the flush must precede the final message.
 */
#include "SyncJob.h"

#include "PlayerFolderGuard.h"
#include "SelectionNames.h"
#include "SyncPlanner.h"
#include "convert/ConvertedCache.h"
#include "device/ActiveProfile.h"
#include "jobs/ParallelFor.h"
#include "library/LibraryStore.h"
#include "library/NumberFormat.h"
#include "platform/FileSystem.h"
#include "platform/VolumeInfo.h"
#include "platform/VolumeInfoProvider.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSyncComplete = QStringLiteral("Sync Complete!");
const QString kSyncError = QStringLiteral("Sync Error!");
const QString kCanceledText = QStringLiteral("Sync Canceled by user!");
// How long the wait for a conversion goes before the bar is shown anew.
constexpr int kConversionWaitMs = 100;

} // namespace

SyncJob::SyncJob(const LibraryStore &db, const ActiveProfile &profile, SyncTarget target,
                 Selection selection, const PlayerStatus &player, bool full, bool dryRun)
    : db_(db), profile_(profile), target_(target), selection_(std::move(selection)), player_(player),
      full_(full), dryRun_(dryRun)
{
}

SyncJob::~SyncJob()
{
    // The wait belongs in this body: the members that Run may still be using are destroyed as soon
    // as it ends.
    StopAndWait();
}

// Both branches need selection_.tracks, so the lookup comes first. A dry run builds its plan with
// the same guard folders as a real sync, but leaves before any question, deletion or copy.
void SyncJob::Run()
{
    lookUpSelection();
    if (dryRun_) {
        PlayerFolderGuard guard(profile_.RemoteDrive(), target_.Volumes, db_);
        guard.AddFolder(profile_.AudioTargetPath());
        guard.AddFolder(profile_.VideoTargetPath());
        result_.Ending = SyncResult::End::DryRun;
        result_.Plan = MakePlan(guard);
        return;
    }
    result_ = SyncMedia();
}

// A batch at a time, since the library's owner waits to write while a batch reads.
void SyncJob::lookUpSelection()
{
    // With 10000 keys the library is read three times: keys 0 to 4095, 4096 to 8191 and 8192 to
    // 9999.
    constexpr size_t kBatch = 4096;
    const std::vector<QString> &keys = selection_.keys;
    std::vector<std::optional<TrackInfo>> &tracks = selection_.tracks;
    tracks.clear();
    tracks.reserve(keys.size());
    double total = 0;
    bool known = true;
    for (size_t from = 0; from < keys.size(); from += kBatch) {
        db_.ReadShared([&](const LibraryStore &store) {
            for (size_t i = from; i < std::min(keys.size(), from + kBatch); ++i) {
                const TrackInfo *track = store.ByFile(keys[i]);
                // The entry is copied because the store's pointer is only good for the duration of
                // the shared read. A key without an entry still takes a slot, so tracks[i] always
                // belongs to keys[i]; MakePlan and StartConversions index both with the same
                // number.
                tracks.push_back(track ? std::optional<TrackInfo>(*track) : std::nullopt);
                if (!track)
                    continue;
                total += static_cast<double>(track->SizeOnDisk(player_.ClusterSize));
                // One entry whose size was not asked makes the whole total unknown for good. Keys
                // without an entry do not affect it.
                known = known && track->FileSize != TrackInfo::kSizeNotAsked;
            }
        });
    }
    emit SelectionMeasured(total, known);
}

void SyncJob::CardChecked(bool same, double freeSpace)
{
    // The figure is stored before the answer is given, since the answer lets the waiting job go on
    // and SyncMedia then reads checkedFreeSpace_.
    checkedFreeSpace_ = freeSpace;
    Answer(same);
}

SyncJob::RateFigures SyncJob::Rate() const
{
    // CopyPass starts rateClock_ under the same mutex, so the clock is read under it too. Before
    // the copy pass the seconds are 0.
    const std::lock_guard<std::mutex> lock(rateMutex_);
    RateFigures figures = rate_;
    figures.seconds = rateClock_.isValid() ? static_cast<double>(rateClock_.nsecsElapsed()) / 1e9 : 0.0;
    return figures;
}

std::vector<PlayerFile> SyncJob::playerFiles(const PlayerFolderGuard &guard)
{
    // A future is valid until its get(), so a listing handed over is used at most once, and get()
    // waits for it if it is still being made. A listing of other folders than the guard's is
    // dropped and the player is listed afresh.
    if (playerListing_.valid()) {
        PlayerListing listed = playerListing_.get();
        if (listed.folders == guard.Folders())
            return std::move(listed.files);
    }
    return guard.ListFiles();
}

SyncPlan SyncJob::MakePlan(const PlayerFolderGuard &guard)
{
    // These pointers lead into selection_.tracks, which must not be resized while they are in use.
    // A null stands for a key the library no longer holds and keeps the positions aligned.
    std::vector<const TrackInfo *> tracks;
    tracks.reserve(selection_.tracks.size());
    for (const std::optional<TrackInfo> &track : selection_.tracks)
        tracks.push_back(track ? &*track : nullptr);
    // Names are computed once, for the whole selection, and serve both the copy and the
    // test of which player files are selected. Naming waits on the processor and listing the
    // player on its disk: the two overlap.
    std::vector<SelectionNames::Destination> destinations;
    std::vector<PlayerFile> files;
    // Item 0 lists the player and item 1 computes the names, so the body relies on one call per
    // item. Each writes a vector of its own, which is why no lock is needed.
    ParallelFor(2, 1, [&](size_t from, size_t) {
        if (from == 0)
            files = playerFiles(guard);
        else
            destinations = SelectionNames::Compute(tracks, profile_);
    });
    std::vector<SyncPlanner::Selected> selection;
    selection.reserve(tracks.size());
    // Keys, tracks and destinations are joined by position, so the naming must yield one
    // destination per track, null tracks included.
    for (size_t i = 0; i < tracks.size(); ++i)
        selection.push_back({selection_.keys[i], tracks[i], destinations[i]});

    // The planner holds the guard by reference through this callback and must not outlive it.
    SyncPlanner planner(profile_, guard.Folders(), [&guard](const QString &path) { return guard.MayDelete(path); });
    if (profile_.ConvertForPlayer() && cache_)
        planner.SetConvertedCache(cache_);
    planner.SetCheckedTimes(checkedTimes_);
    return planner.Build(files, selection, full_);
}

SyncResult SyncJob::SyncMedia()
{
    const QString &drive = profile_.RemoteDrive();
    // This is the reference for playerStillThere and has to be taken before anything is changed.
    // If the drive gives no device number here, each later check fails and the sync ends as
    // MediaLost.
    playerDevice_ = target_.Volumes.DeviceOf(drive);
    PlayerFolderGuard guard(drive, target_.Volumes, db_);
    guard.AddFolder(profile_.AudioTargetPath());
    guard.AddFolder(profile_.VideoTargetPath());

    emit StepShown(QStringLiteral("Checking Files..."));
    plan_ = MakePlan(guard);
    emit PlanMade(plan_);
    // The question is only asked for a plan that needs it. AwaitAnswer gives false for a refusal,
    // and a cancel is told apart from it by CancelRequested, so the two get different endings.
    if (plan_.NeedsConfirmation() && !AwaitAnswer([this] { emit DeletionAsked(plan_); })) {
        if (CancelRequested())
            return stopped(SyncResult::End::Canceled, kCanceledText);
        return end(SyncResult::End::DeletionRefused,
                   {QStringLiteral("Sync canceled: nothing was deleted or copied."), QString(),
                    SyncMessage::Icon::None, {}});
    }
    if (std::optional<SyncResult> stop = ApplyPlanBeforeCopies(guard))
        return *stop;
    // The device number is compared first, so the starting thread is not asked about a card that
    // is already gone.
    const bool sameCard = playerStillThere() && AwaitAnswer([this] { emit CardCheckAsked(); });
    // Cancel is tested before the answer is used: otherwise a cancel during the wait could be
    // reported as a lost card.
    if (CancelRequested())
        return stopped(SyncResult::End::Canceled, kCanceledText);
    if (!sameCard)
        return stopped(SyncResult::End::MediaLost, QString());
    // The figure dates from after the deletions, so the space they freed is already in it.
    player_.RemoteFreeSpace = checkedFreeSpace_;

    emit StepShown(QStringLiteral("Checking Free Space..."));
    ComputeCopyTotals();
    // Copies that overwrite in place give back what the old file took. If the transfers take 500
    // MB on disk and 200 MB of that is overwritten, 300 MB must be free, and 250 MB would end the
    // sync here. Conversions enter with estimated sizes, so CopyItem checks again for each file.
    qint64 freedInPlace = 0;
    for (const SyncPlan::Transfer &transfer : plan_.transfers) {
        if (transfer.inPlace)
            freedInPlace += TrackInfo::SizeOnDiskOf(transfer.oldSize, player_.ClusterSize);
    }
    if (static_cast<double>(copySizeOnDisk_ - freedInPlace) > player_.RemoteFreeSpace) {
        return end(SyncResult::End::NotEnoughSpace,
                   {QStringLiteral("There is not enough free space to copy all the files!")
                        + kCrLf + QStringLiteral("Please trim your selection before you sync."),
                    kSyncError, SyncMessage::Icon::None, failures_});
    }
    // Failures win over changes: a failed deletion gives CopyFailed even when others succeeded.
    // Time fixes raise timesSet_ but not changeCount_, so a sync that did nothing else ends as
    // NothingToSync.
    if (plan_.transfers.empty()) {
        if (failed_ > 0) {
            return end(SyncResult::End::CopyFailed,
                       {QStringLiteral("Sync Incomplete!") + kCrLf + failureLine(), kSyncError,
                        SyncMessage::Icon::Warning, failures_});
        }
        if (changeCount_ > 0)
            return end(SyncResult::End::Complete, {kSyncComplete, QString(), SyncMessage::Icon::None, {}});
        return end(SyncResult::End::NothingToSync,
                   {QStringLiteral("There is nothing to sync!"), QString(), SyncMessage::Icon::None, {}});
    }
    return CopyPass();
}

std::optional<SyncResult> SyncJob::ApplyPlanBeforeCopies(const PlayerFolderGuard &guard)
{
    // A blocked track counts as a failure but does not stop the others; only a cancel makes this
    // method return an ending.
    for (const SyncPlan::Blocked &blocked : plan_.blocked)
        failure(QStringLiteral("copy"), blocked.path, blocked.reason);
    if (CancelRequested())
        return stopped(SyncResult::End::Canceled, kCanceledText);

    // Temporary copies of a killed run hold no track; they only take space.
    for (const QString &leftover : plan_.leftovers) {
        // Set before the attempt, here and at the other writes, so that end() also flushes after
        // an operation that failed.
        touched_ = true;
        target_.Delete(leftover);
    }
    for (const SyncPlan::Deletion &deletion : plan_.deletions) {
        if (CancelRequested())
            return stopped(SyncResult::End::Canceled, kCanceledText);
        // The guard is consulted here too, right before the file goes. A path it refuses is
        // skipped and counts neither as deleted nor as failed.
        if (!guard.MayDelete(deletion.path))
            continue;
        touched_ = true;
        if (target_.Delete(deletion.path)) {
            // An old spelling of a replaced copy counts with the replacement.
            if (deletion.stale) {
                ++changeCount_;
                ++deleted_;
            }
        } else {
            failure(QStringLiteral("delete"), deletion.path, target_.Copier.LastError());
        }
    }
    for (const SyncPlan::TimeFix &fix : plan_.timeFixes) {
        touched_ = true;
        // The failure text is taken from errno, so no other call that may set errno belongs
        // between this one and the message.
        if (FileSystem::SetModificationTime(fix.path, fix.mtimeNs))
            ++timesSet_;
        else
            failure(QStringLiteral("set the time of"), fix.path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return std::nullopt;
}

void SyncJob::ComputeCopyTotals()
{
    const qint64 clusterSize = player_.ClusterSize;
    copySizeOnDisk_ = copyBytes_ = copyBlocks_ = 0;
    conversionBytes_ = convertedBytes_ = 0;
    for (const SyncPlan::Transfer &transfer : plan_.transfers) {
        // A conversion's size is an estimate at this point and counts twice, once as converting
        // work and once as copying work. A plain 10 MB file and a track estimated at 5 MB give 15
        // MB to copy and 5 MB to convert, 20 MB of progress in all.
        if (transfer.conversion)
            conversionBytes_ += transfer.size;
        copySizeOnDisk_ += TrackInfo::SizeOnDiskOf(transfer.size, clusterSize);
        copyBytes_ += transfer.size;
        // Only whole blocks of each file count: 10000 bytes add 2, and a file under 4096 bytes
        // adds 0.
        copyBlocks_ += transfer.size / 4096;
    }
}

double SyncJob::elapsedSeconds() const
{
    return clock_.isValid() ? static_cast<double>(clock_.nsecsElapsed()) / 1e9 : 0.0;
}

// The same card must still be in the player: a pulled or swapped card stops the sync before
// the space check could switch the mobile library under it. The mount point's device number
// tells cheaply enough to ask before every file: once the card is unmounted or another one
// is mounted there, it is no longer the volume the sync started on.
bool SyncJob::playerStillThere() const
{
    const std::optional<quint64> device = target_.Volumes.DeviceOf(profile_.RemoteDrive());
    return device && device == playerDevice_;
}

// The free space after what was copied so far; false when the volume cannot be asked. The
// mobile library hears of it on its own thread.
bool SyncJob::refreshFreeSpace()
{
    const std::optional<VolumeStats> stats = target_.Volumes.Stat(profile_.RemoteDrive());
    if (!stats)
        return false;
    player_.RemoteTotalSize = static_cast<double>(stats->totalBytes);
    player_.RemoteFreeSpace = static_cast<double>(stats->freeBytes);
    emit SpaceMeasured(player_.RemoteTotalSize, player_.RemoteFreeSpace);
    return true;
}

SyncResult SyncJob::CopyPass()
{
    clock_.start();
    {
        // Rate() may run on another thread at this moment, so the clock and the figures change
        // together under the lock.
        const std::lock_guard<std::mutex> lock(rateMutex_);
        rateClock_.start();
        rate_ = {0, copyBytes_ + conversionBytes_, 0};
    }
    filePace_.Restart();
    progressPace_.Restart();
    emit CopyPassStarted();
    StartConversions();
    // Plain transfers go first to keep the player busy while conversions run, and whatever has
    // finished converting is copied after each of them. plan_.transfers must keep its order and
    // size during the pass, because conversionIndex_ holds positions in it.
    for (const SyncPlan::Transfer &transfer : plan_.transfers) {
        if (transfer.conversion)
            continue;  // copied once converted
        if (std::optional<SyncResult> stop = CopyTransfer(transfer))
            return *stop;
        if (std::optional<SyncResult> stop = CopyConverted())
            return *stop;
    }
    if (std::optional<SyncResult> stop = FinishConversions())
        return *stop;

    showOwedProgress();
    emit StepShown(QStringLiteral("Done"));
    emit CopyPassEnded();
    // Taken before end() runs, so the flush of the volume is not part of the time or the rate.
    const double seconds = elapsedSeconds();
    if (failed_ > 0) {
        return end(SyncResult::End::CopyFailed,
                   {QStringLiteral("Sync Incomplete!") + kCrLf + failureLine(), kSyncError,
                    SyncMessage::Icon::Warning, failures_});
    }
    const DriveType driveType = player_.RemoteDriveType;
    if (driveType == DriveType::Removable || driveType == DriveType::Remote) {
        return end(SyncResult::End::Complete,
                   {QStringLiteral("Sync Complete! It is now safe to remove media."),
                    kSyncComplete, SyncMessage::Icon::Information, {}});
    }
    return end(SyncResult::End::Complete,
               {CompletionText(seconds, copySizeOnDisk_), QString(), SyncMessage::Icon::None, {}});
}

std::optional<SyncResult> SyncJob::CopyTransfer(const SyncPlan::Transfer &transfer)
{
    if (std::optional<SyncResult> stop = CopyItem(transfer))
        return stop;
    // CopyItem returns no ending for a cancelled copy, nor for one that merely failed. This test
    // is what turns the cancel into an ending, while a failed file lets the pass go on.
    if (CancelRequested())
        return stopped(SyncResult::End::Canceled, kCanceledText);
    hideFile();
    return std::nullopt;
}

void SyncJob::showFile()
{
    // The pace is asked last, only when there is an unshown file. The copy's progress callback
    // calls this again, so a file that started too soon to be shown still appears if its copy
    // lasts long enough.
    if (!current_ || current_->shown || !filePace_.Due())
        return;
    current_->shown = true;
    emit ItemSelected(current_->key, true);
    emit StepShown(current_->name);
}

void SyncJob::hideFile()
{
    // Only a file whose selection was announced is deselected; most useful for small files that
    // came and went between two reports.
    if (current_ && current_->shown)
        emit ItemSelected(current_->key, false);
    current_.reset();
}

void SyncJob::StartConversions()
{
    converted_.clear();
    // Without conversions the queue stays null, and the methods that use it test for that.
    if (plan_.ConversionCount() == 0)
        return;
    conversions_ = std::make_unique<ConversionQueue>();
    conversionIndex_.clear();
    QHash<QString, size_t> byKey;
    for (size_t i = 0; i < selection_.keys.size(); ++i)
        byKey.insert(selection_.keys[i], i);
    for (size_t i = 0; i < plan_.transfers.size(); ++i) {
        const SyncPlan::Transfer &transfer = plan_.transfers[i];
        if (!transfer.conversion)
            continue;
        // For a conversion, the transfer's source is the file the queue will produce. It comes
        // back as request.cached in the outcome, and CopyConverted finds the transfer by it.
        conversionIndex_.insert(transfer.source, i);
        // The tags the library shows go with the converted copy.
        FormatTags tags;
        const auto entry = byKey.constFind(transfer.key);
        if (entry != byKey.cend() && selection_.tracks[entry.value()]) {
            const TrackInfo &track = *selection_.tracks[entry.value()];
            tags.Title = track.Title;
            tags.Artist = track.Artist;
            tags.AlbumArtist = track.AlbumArtist;
            tags.Album = track.Album;
            tags.TrackNumber = track.StoredTrackNo();
            tags.DiscNumber = track.DiscNo();
            tags.Year = track.Year;
            tags.Genre = track.Genre;
        }
        conversions_->Add({transfer.original, transfer.source, *transfer.conversion, tags, transfer.seconds});
    }
    conversions_->Poll();
}

void SyncJob::PollConversions()
{
    // This only collects outcomes and never copies, because it is also called from the progress
    // callback while another file is being copied.
    if (!conversions_)
        return;
    for (ConversionQueue::Outcome &outcome : conversions_->Poll())
        converted_.push_back(std::move(outcome));
    counters_.BytesConverted = ConvertedWork();
}

// The conversions' progress in bytes of output: the estimates of those that finished, and
// the share done of those running.
qint64 SyncJob::ConvertedWork() const
{
    if (!conversions_ || !profile_.Target())
        return convertedBytes_;
    // Kilobits per second become bytes per second: 256 kbps gives 32000, so 90 seconds of audio in
    // progress count as 2880000 bytes.
    const double bytesPerSecond = TypicalBitRateKbps(*profile_.Target()) * 1000.0 / 8;
    return convertedBytes_ + static_cast<qint64>(conversions_->SecondsInProgress() * bytesPerSecond);
}

std::optional<SyncResult> SyncJob::CopyConverted()
{
    PollConversions();
    while (!converted_.empty()) {
        // The outcome is moved out and removed before the copy starts. The copy's callback appends
        // to converted_ through PollConversions, which could invalidate a reference into the
        // vector.
        const ConversionQueue::Outcome outcome = std::move(converted_.front());
        converted_.erase(converted_.begin());
        const auto index = conversionIndex_.constFind(outcome.request.cached);
        if (index == conversionIndex_.cend())
            continue;
        const SyncPlan::Transfer *planned = &plan_.transfers[index.value()];
        // Finished work counts with the same estimate that ComputeCopyTotals put into
        // conversionBytes_, so the two sums stay comparable whatever the real size is.
        convertedBytes_ += planned->size;
        counters_.BytesConverted = ConvertedWork();
        // A reported success is not enough: the file must still exist, and its status supplies the
        // real size. If either is missing, the track is recorded as failed and the loop goes on.
        const std::optional<FileSystem::FileStatus> made =
            outcome.result ? FileSystem::StatusOf(outcome.request.cached) : std::nullopt;
        if (!made) {
            conversionFailed(planned->original,
                             outcome.result ? QStringLiteral("the converted file is gone") : outcome.result.Reason());
            continue;
        }
        // The estimate gives way to the converted file's own size.
        SyncPlan::Transfer transfer = *planned;
        const qint64 clusterSize = player_.ClusterSize;
        copySizeOnDisk_ += TrackInfo::SizeOnDiskOf(made->size, clusterSize)
                           - TrackInfo::SizeOnDiskOf(transfer.size, clusterSize);
        // Totals move by the difference only. An estimate of 5000000 bytes and a real size of
        // 5300000 add 300000. The changes go to the totals and the local transfer, while plan_
        // keeps its estimate.
        copyBytes_ += made->size - transfer.size;
        transfer.size = made->size;
        transfer.conversion.reset();
        if (std::optional<SyncResult> stop = CopyTransfer(transfer))
            return stop;
        // Conversions that finished during this copy join the same loop, so they are copied before
        // control returns to the caller.
        PollConversions();
    }
    return std::nullopt;
}

std::optional<SyncResult> SyncJob::FinishConversions()
{
    // Both conditions are needed: the queue can be idle while outcomes collected earlier still
    // wait to be copied.
    while (conversions_ && (!conversions_->Idle() || !converted_.empty())) {
        if (CancelRequested())
            return stopped(SyncResult::End::Canceled, kCanceledText);
        // No file is copied while this loop waits, so the check CopyItem makes would come too late
        // to notice a removed card.
        if (!playerStillThere())
            return stopped(SyncResult::End::MediaLost, QString());
        emit StepShown(QStringLiteral("Converting %1 for the player...")
                           .arg(conversions_->Pending() == 1 ? QStringLiteral("1 file")
                                                             : QStringLiteral("%1 files").arg(conversions_->Pending())));
        // The limited wait brings the loop back to the cancel and card checks even when no
        // conversion finishes.
        for (ConversionQueue::Outcome &outcome : conversions_->Wait(kConversionWaitMs))
            converted_.push_back(std::move(outcome));
        counters_.BytesConverted = ConvertedWork();
        ShowCopyProgress();
        if (std::optional<SyncResult> stop = CopyConverted())
            return stop;
    }
    return std::nullopt;
}

std::optional<SyncResult> SyncJob::CopyItem(const SyncPlan::Transfer &transfer)
{
    // The space is measured anew for each file, as estimates and other writers can make the
    // earlier total wrong.
    if (!playerStillThere() || !refreshFreeSpace())
        return stopped(SyncResult::End::MediaLost, QString());
    const double needed = static_cast<double>(TrackInfo::SizeOnDiskOf(transfer.size, player_.ClusterSize));
    if (needed > player_.RemoteFreeSpace) {
        // A replaced copy can make room first: the track is then missing for a moment, never
        // half there.
        const double old = static_cast<double>(TrackInfo::SizeOnDiskOf(transfer.oldSize, player_.ClusterSize));
        // Suppose 40 MB are needed and 30 MB are free. An in-place transfer over a 20 MB copy goes
        // on, since 40 does not exceed 50, and the old copy is deleted first. Over a 5 MB copy, or
        // when not in place, the sync stops.
        if (!transfer.inPlace || needed > player_.RemoteFreeSpace + old) {
            return stopped(SyncResult::End::OutOfSpace,
                           QStringLiteral("Not enough space to copy any more media. Click 'Ok' to "
                                          "terminate sync."));
        }
        touched_ = true;
        // If the old copy cannot be removed, only this track is given up; the pass continues with
        // the next one.
        if (!target_.Delete(transfer.destination)) {
            failure(QStringLiteral("replace"), transfer.destination, target_.Copier.LastError());
            return std::nullopt;
        }
    }
    // The name comes from the original, so a converted track is shown under its library file's
    // name and not that of the converted file.
    current_ = ShownFile{transfer.key, QFileInfo(transfer.original).fileName()};
    showFile();
    touched_ = true;
    switch (CopyWithProgress(transfer)) {
    case FileCopier::Result::Copied:
        ++changeCount_;
        ++(transfer.replaces ? replaced_ : copied_);
        break;
    case FileCopier::Result::Failed:
        failure(transfer.replaces ? QStringLiteral("replace") : QStringLiteral("copy"),
                transfer.destination, target_.Copier.LastError());
        break;
    case FileCopier::Result::Canceled:
        break;
    }
    return std::nullopt;
}

FileCopier::Result SyncJob::CopyWithProgress(const SyncPlan::Transfer &transfer)
{
    // The callback runs during the copy and does three jobs: it updates the counters, collects
    // finished conversions and, by returning false, asks the copier to stop after a cancel.
    const FileCopier::Result result = target_.Copier.Copy(
        transfer.source, transfer.destination, [this](qint64 transferred, qint64) {
            counters_.Transferred(transferred);
            PollConversions();
            showFile();
            ShowCopyProgress();
            return !CancelRequested();
        });
    if (result == FileCopier::Result::Copied && CancelRequested()) {
        // Cancelled while the last bytes went out: the file is not kept.
        target_.Delete(transfer.destination);
        return FileCopier::Result::Canceled;
    }
    // A finished file is entered with its full size. After a failure or cancel the current file's
    // transferred bytes are set back to 0.
    if (result == FileCopier::Result::Copied)
        counters_.Completed(transfer.size);
    else
        counters_.Transferred(0);
    return result;
}

void SyncJob::ShowCopyProgress()
{
    const std::optional<int> bar = counters_.BarValue(copySizeOnDisk_ + conversionBytes_);
    {
        // The rate figures are stored on each call, ahead of the pace test, so Rate() does not lag
        // behind by the display interval.
        const std::lock_guard<std::mutex> lock(rateMutex_);
        rate_.done = counters_.BytesCopied + counters_.BytesConverted;
        rate_.total = copyBytes_ + conversionBytes_;
    }
    progressOwed_ = !progressPace_.Due();
    if (!progressOwed_)
        emit ProgressShown(bar, counters_.PercText());
}

// The bar shows the last figures, which the pace may have held back.
void SyncJob::showOwedProgress()
{
    // The exchange clears the debt as it reads it. CopyPass and end() both call this, and the
    // second call sends nothing unless new progress was held back.
    if (std::exchange(progressOwed_, false))
        emit ProgressShown(counters_.BarValue(copySizeOnDisk_ + conversionBytes_), counters_.PercText());
}

QString SyncJob::CompletionText(double seconds, qint64 copySizeOnDisk)
{
    // A copy pass too short for the clock still gets a rate.
    const double divisor = seconds > 0.001 ? seconds : 0.001;
    // For 1000000 bytes in 0.0002 seconds the divisor is 0.001 and the rate 1000000000, while the
    // text still gives the measured time.
    const double rate = std::nearbyint(static_cast<double>(copySizeOnDisk) / divisor);
    return kSyncComplete + kCrLf + QStringLiteral("Done in ") + NumberFormat::Seconds(seconds)
           + QStringLiteral(" seconds.") + kCrLf + QStringLiteral("Rate = ") + NumberFormat::Rate(rate);
}

void SyncJob::failure(const QString &action, const QString &path, const QString &reason)
{
    // The count and the list must grow together: failureLine states the number from failed_, and
    // the message carries the texts from failures_.
    ++failed_;
    failures_.append(QStringLiteral("Could not ") + action + QLatin1Char(' ') + path
                     + QStringLiteral(": ") + (reason.isEmpty() ? QStringLiteral("unknown error") : reason));
}

// A track that could not be converted: the reason is GStreamer's or the tag writer's own.
void SyncJob::conversionFailed(const QString &path, const QString &reason)
{
    ++failed_;
    failures_.append(path + QStringLiteral(" could not be converted: ")
                     + (reason.isEmpty() ? QStringLiteral("unknown error") : reason));
}

QString SyncJob::failureLine() const
{
    return failed_ == 1 ? QStringLiteral("1 file could not be copied, replaced or deleted:")
                        : QStringLiteral("%1 files could not be copied, replaced or deleted:").arg(failed_);
}

SyncResult SyncJob::stopped(SyncResult::End ending, const QString &text)
{
    QString message = text;
    // A lost card has one fixed message that replaces the text, which is why callers pass an empty
    // one for it.
    if (ending == SyncResult::End::MediaLost) {
        message = QStringLiteral("Remote media not detected!") + kCrLf
                  + QStringLiteral("The player was removed during the sync, so it was stopped.");
    }
    // Failures from before the stop are still reported, under the reason for stopping.
    if (failed_ > 0)
        message += kCrLf + failureLine();
    return end(ending, {message, QString(), SyncMessage::Icon::None, failures_});
}

SyncResult SyncJob::end(SyncResult::End ending, SyncMessage message)
{
    showOwedProgress();
    // Endings before the copy pass come through here as well, so this signal can arrive without a
    // CopyPassStarted, and again after a pass that ran to its end. Its receivers must accept both.
    emit CopyPassEnded();
    // Conversions still running stop here and remove their partial files.
    conversions_.reset();
    // Converted files still waiting to be copied are dropped from the list; this sync no longer
    // sends them to the player.
    converted_.clear();
    // Everything written or deleted reaches the device before the user is told the outcome
    // (and possibly that the media can be removed).
    if (touched_)
        target_.Copier.FlushVolume(profile_.RemoteDrive());
    SyncResult result;
    result.Ending = ending;
    result.Message = std::move(message);
    result.Deleted = deleted_;
    result.Copied = copied_;
    result.Replaced = replaced_;
    result.TimesSet = timesSet_;
    result.Failed = failed_;
    result.Plan = plan_;
    return result;
}
