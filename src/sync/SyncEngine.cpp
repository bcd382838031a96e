#include "SyncEngine.h"

#include "MobileLibrary.h"
#include "PlayerFolderGuard.h"
#include "SelectionNames.h"
#include "SyncPlanner.h"
#include "SyncView.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"
#include "library/NumberFormat.h"
#include "platform/FileSystem.h"
#include "platform/VolumeInfo.h"
#include "platform/VolumeInfoProvider.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSyncComplete = QStringLiteral("Sync Complete!");
const QString kSyncError = QStringLiteral("Sync Error!");
// Both cores: two conversions at a time while the copy of finished ones goes on.
constexpr int kParallelConversions = 2;
constexpr int kConversionWaitMs = 50;

} // namespace

SyncEngine::SyncEngine(const LibraryStore &db, const ActiveProfile &profile, MobileLibrary &mobile,
                       SyncTarget target, SyncView &view, std::function<void()> yield,
                       QObject *parent)
    : QObject(parent), db_(db), profile_(profile), mobile_(mobile), target_(target), view_(view),
      yield_(std::move(yield)), timer1_(new QTimer(this))
{
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &SyncEngine::TimerTick);
}

SyncEngine::~SyncEngine() = default;

void SyncEngine::yieldToEvents() const
{
    if (yield_)
        yield_();
}

void SyncEngine::Cancel()
{
    canceled_ = true;
}

SyncResult SyncEngine::Start(bool full, bool dryRun)
{
    if (running_) {
        SyncResult busy;
        busy.Ending = SyncResult::End::Busy;
        return busy;
    }
    fullSync_ = full;
    if (profile_.ConvertForPlayer() && !cache_)
        cache_.emplace(cacheFolder_.isEmpty() ? ConvertedCache::DefaultFolder() : cacheFolder_);
    const QString &drive = profile_.RemoteDrive();
    if (!target_.Volume.MediaPresent(drive))
        return notStarted(SyncResult::End::NoMedia, QStringLiteral("Remote media not detected!"));
    mobile_.SetClusterSize(target_.Volume.ClusterSizeOf(drive));
    mobile_.UpdateRmtStats();
    if (!mobile_.CheckRemoteSpace())
        return notStarted(SyncResult::End::NoRemoteSystem,
                          QStringLiteral("Remote system not detected!"));
    return dryRun ? Preview() : SyncMedia();
}

SyncResult SyncEngine::notStarted(SyncResult::End ending, const QString &text)
{
    fullSync_ = false;
    SyncResult result;
    result.Ending = ending;
    result.Message.Text = text;
    view_.ShowMessage(result.Message);
    return result;
}

std::vector<PlayerFile> SyncEngine::playerFiles(const PlayerFolderGuard &guard)
{
    if (playerListing_.valid()) {
        PlayerListing listed = playerListing_.get();
        if (listed.folders == guard.Folders())
            return std::move(listed.files);
    }
    return guard.ListFiles();
}

SyncPlan SyncEngine::MakePlan(const PlayerFolderGuard &guard)
{
    // The selection as it stands now; a device event during the sync cannot change it.
    std::vector<const TrackInfo *> tracks;
    const std::vector<MobileEntry> &entries = mobile_.RemoteLib().Entries();
    tracks.reserve(entries.size());
    for (const MobileEntry &entry : entries)
        tracks.push_back(db_.ByFile(entry.Key));
    // Names are computed once, for the whole selection, and serve both the copy and the
    // test of which player files are selected.
    const std::vector<SelectionNames::Destination> destinations = SelectionNames::Compute(tracks, profile_);
    std::vector<SyncPlanner::Selected> selection;
    selection.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        selection.push_back({entries[i].Key, tracks[i], destinations[i]});

    SyncPlanner planner(profile_, guard.Folders(),
                        [&guard](const QString &path) { return guard.MayDelete(path); }, yield_);
    if (profile_.ConvertForPlayer() && cache_)
        planner.SetConvertedCache(&*cache_);
    planner.SetCheckedTimes(checkedTimes_);
    return planner.Build(playerFiles(guard), selection, fullSync_);
}

SyncResult SyncEngine::Preview()
{
    PlayerFolderGuard guard(profile_.RemoteDrive(), target_.Volumes, db_);
    guard.AddFolder(profile_.AudioTargetPath());
    guard.AddFolder(profile_.VideoTargetPath());
    SyncResult result;
    result.Ending = SyncResult::End::DryRun;
    result.Plan = MakePlan(guard);
    fullSync_ = false;
    return result;
}

SyncResult SyncEngine::SyncMedia()
{
    running_ = true;
    view_.LockSync(false);
    copyBlocks_ = copySizeOnDisk_ = copyBytes_ = 0;
    changeCount_ = deleted_ = copied_ = replaced_ = timesSet_ = failed_ = 0;
    failures_.clear();
    touched_ = false;
    counters_.Reset();
    rate_.Reset();
    canceled_ = false;
    view_.SetRate(QString());
    view_.SetProgress(0, QStringLiteral("0%"));
    view_.ShowWindow();

    const QString &drive = profile_.RemoteDrive();
    const PlayerStatus &player = mobile_.Player();
    playerDevice_ = target_.Volumes.DeviceOf(drive);
    const QString serial = player.RemoteSerial;
    PlayerFolderGuard guard(drive, target_.Volumes, db_);
    guard.AddFolder(profile_.AudioTargetPath());
    guard.AddFolder(profile_.VideoTargetPath());

    view_.SetStep(QStringLiteral("Checking Files..."));
    plan_ = MakePlan(guard);
    view_.ShowPlan(plan_);
    if (plan_.NeedsConfirmation() && !view_.ConfirmDeletion(plan_)) {
        return end(SyncResult::End::DeletionRefused,
                   {QStringLiteral("Sync canceled: nothing was deleted or copied."), QString(),
                    SyncMessage::Icon::None, {}});
    }
    if (std::optional<SyncResult> stop = ApplyPlanBeforeCopies(guard))
        return *stop;
    if (!playerStillThere() || !target_.Volume.MediaPresent(drive)
        || !mobile_.CheckRemoteSpace() || player.RemoteSerial != serial)
        return stopped(SyncResult::End::MediaLost, QString());

    view_.SetStep(QStringLiteral("Checking Free Space..."));
    ComputeCopyTotals();
    qint64 freedInPlace = 0;
    for (const SyncPlan::Transfer &transfer : plan_.transfers) {
        if (transfer.inPlace)
            freedInPlace += TrackInfo::SizeOnDiskOf(transfer.oldSize, player.ClusterSize);
    }
    if (static_cast<double>(copySizeOnDisk_ - freedInPlace) > player.RemoteFreeSpace) {
        return end(SyncResult::End::NotEnoughSpace,
                   {QStringLiteral("There is not enough free space to copy all the files!")
                        + kCrLf + QStringLiteral("Please trim your selection before you sync."),
                    kSyncError, SyncMessage::Icon::None, failures_});
    }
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

std::optional<SyncResult> SyncEngine::ApplyPlanBeforeCopies(const PlayerFolderGuard &guard)
{
    for (const SyncPlan::Blocked &blocked : plan_.blocked)
        failure(QStringLiteral("copy"), blocked.path, blocked.reason);
    if (canceled_)
        return stopped(SyncResult::End::Canceled, QStringLiteral("Sync Canceled by user!"));

    QElapsedTimer sinceYield;
    sinceYield.start();
    const auto yieldNowAndThen = [&] {
        if (sinceYield.elapsed() >= 16) {
            yieldToEvents();
            sinceYield.restart();
        }
    };
    // Temporary copies of a killed run hold no track; they only take space.
    for (const QString &leftover : plan_.leftovers) {
        touched_ = true;
        target_.Delete(leftover);
    }
    for (const SyncPlan::Deletion &deletion : plan_.deletions) {
        yieldNowAndThen();
        if (canceled_)
            return stopped(SyncResult::End::Canceled, QStringLiteral("Sync Canceled by user!"));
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
        yieldNowAndThen();
        touched_ = true;
        if (FileSystem::SetModificationTime(fix.path, fix.mtimeNs))
            ++timesSet_;
        else
            failure(QStringLiteral("set the time of"), fix.path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return std::nullopt;
}

void SyncEngine::ComputeCopyTotals()
{
    const qint64 clusterSize = mobile_.Player().ClusterSize;
    copySizeOnDisk_ = copyBytes_ = copyBlocks_ = 0;
    conversionBytes_ = convertedBytes_ = 0;
    for (const SyncPlan::Transfer &transfer : plan_.transfers) {
        if (transfer.conversion)
            conversionBytes_ += transfer.size;
        copySizeOnDisk_ += TrackInfo::SizeOnDiskOf(transfer.size, clusterSize);
        copyBytes_ += transfer.size;
        copyBlocks_ += transfer.size / 4096;
    }
}

double SyncEngine::elapsedSeconds() const
{
    return clock_.isValid() ? static_cast<double>(clock_.nsecsElapsed()) / 1e9 : 0.0;
}

// The same card must still be in the player: a pulled or swapped card stops the sync before
// the space check could switch the mobile library under it. The mount point's device number
// tells cheaply enough to ask before every file: once the card is unmounted or another one
// is mounted there, it is no longer the volume the sync started on.
bool SyncEngine::playerStillThere() const
{
    const std::optional<quint64> device = target_.Volumes.DeviceOf(profile_.RemoteDrive());
    return device && device == playerDevice_;
}

// The free space after what was copied so far; false when the volume cannot be asked.
bool SyncEngine::refreshFreeSpace()
{
    const std::optional<VolumeStats> stats = target_.Volumes.Stat(profile_.RemoteDrive());
    if (!stats)
        return false;
    mobile_.SetSpace(static_cast<double>(stats->totalBytes), static_cast<double>(stats->freeBytes));
    return true;
}

SyncResult SyncEngine::CopyPass()
{
    clock_.start();
    timer1_->start();
    StartConversions();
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

    view_.SetStep(QStringLiteral("Done"));
    view_.SetRate(QString());
    timer1_->stop();
    const double seconds = elapsedSeconds();
    if (failed_ > 0) {
        return end(SyncResult::End::CopyFailed,
                   {QStringLiteral("Sync Incomplete!") + kCrLf + failureLine(), kSyncError,
                    SyncMessage::Icon::Warning, failures_});
    }
    const DriveType driveType = mobile_.Player().RemoteDriveType;
    if (driveType == DriveType::Removable || driveType == DriveType::Remote) {
        return end(SyncResult::End::Complete,
                   {QStringLiteral("Sync Complete! It is now safe to remove media."),
                    kSyncComplete, SyncMessage::Icon::Information, {}});
    }
    return end(SyncResult::End::Complete,
               {CompletionText(seconds, copySizeOnDisk_), QString(), SyncMessage::Icon::None, {}});
}

std::optional<SyncResult> SyncEngine::CopyTransfer(const SyncPlan::Transfer &transfer)
{
    view_.SelectItem(transfer.key, true);
    if (std::optional<SyncResult> stop = CopyItem(transfer))
        return stop;
    if (canceled_)
        return stopped(SyncResult::End::Canceled, QStringLiteral("Sync Canceled by user!"));
    yieldToEvents();
    view_.SelectItem(transfer.key, false);
    return std::nullopt;
}

void SyncEngine::StartConversions()
{
    converted_.clear();
    if (plan_.ConversionCount() == 0)
        return;
    conversions_ = std::make_unique<ConversionQueue>(kParallelConversions);
    conversionIndex_.clear();
    for (size_t i = 0; i < plan_.transfers.size(); ++i) {
        const SyncPlan::Transfer &transfer = plan_.transfers[i];
        if (!transfer.conversion)
            continue;
        conversionIndex_.insert(transfer.source, i);
        // The tags the library shows go with the converted copy.
        FormatTags tags;
        if (const TrackInfo *track = db_.ByFile(transfer.key)) {
            tags.Title = track->Title;
            tags.Artist = track->Artist;
            tags.AlbumArtist = track->AlbumArtist;
            tags.Album = track->Album;
            tags.TrackNumber = track->StoredTrackNo();
            tags.DiscNumber = track->DiscNo();
            tags.Year = track->Year;
            tags.Genre = track->Genre;
        }
        conversions_->Add({transfer.original, transfer.source, *transfer.conversion, tags, transfer.seconds});
    }
    conversions_->Poll();
}

void SyncEngine::PollConversions()
{
    if (!conversions_)
        return;
    for (ConversionQueue::Outcome &outcome : conversions_->Poll())
        converted_.push_back(std::move(outcome));
    counters_.BytesConverted = ConvertedWork();
}

// The conversions' progress in bytes of output: the estimates of those that finished, and
// the share done of those running.
qint64 SyncEngine::ConvertedWork() const
{
    if (!conversions_ || !profile_.Target())
        return convertedBytes_;
    const double bytesPerSecond = TypicalBitRateKbps(*profile_.Target()) * 1000.0 / 8;
    return convertedBytes_ + static_cast<qint64>(conversions_->SecondsInProgress() * bytesPerSecond);
}

std::optional<SyncResult> SyncEngine::CopyConverted()
{
    PollConversions();
    while (!converted_.empty()) {
        const ConversionQueue::Outcome outcome = std::move(converted_.front());
        converted_.erase(converted_.begin());
        const auto index = conversionIndex_.constFind(outcome.request.cached);
        if (index == conversionIndex_.cend())
            continue;
        const SyncPlan::Transfer *planned = &plan_.transfers[index.value()];
        convertedBytes_ += planned->size;
        counters_.BytesConverted = ConvertedWork();
        const std::optional<FileSystem::FileStatus> made =
            outcome.result ? FileSystem::StatusOf(outcome.request.cached) : std::nullopt;
        if (!made) {
            conversionFailed(planned->original,
                             outcome.result ? QStringLiteral("the converted file is gone") : outcome.result.Reason());
            continue;
        }
        // The estimate gives way to the converted file's own size.
        SyncPlan::Transfer transfer = *planned;
        const qint64 clusterSize = mobile_.Player().ClusterSize;
        copySizeOnDisk_ += TrackInfo::SizeOnDiskOf(made->size, clusterSize)
                           - TrackInfo::SizeOnDiskOf(transfer.size, clusterSize);
        copyBytes_ += made->size - transfer.size;
        transfer.size = made->size;
        transfer.conversion.reset();
        if (std::optional<SyncResult> stop = CopyTransfer(transfer))
            return stop;
        PollConversions();
    }
    return std::nullopt;
}

std::optional<SyncResult> SyncEngine::FinishConversions()
{
    while (conversions_ && (!conversions_->Idle() || !converted_.empty())) {
        if (canceled_)
            return stopped(SyncResult::End::Canceled, QStringLiteral("Sync Canceled by user!"));
        if (!playerStillThere())
            return stopped(SyncResult::End::MediaLost, QString());
        view_.SetStep(QStringLiteral("Converting %1 for the player...")
                          .arg(conversions_->Pending() == 1 ? QStringLiteral("1 file")
                                                            : QStringLiteral("%1 files").arg(conversions_->Pending())));
        for (ConversionQueue::Outcome &outcome : conversions_->Wait(kConversionWaitMs))
            converted_.push_back(std::move(outcome));
        counters_.BytesConverted = ConvertedWork();
        ShowCopyProgress();
        yieldToEvents();
        if (std::optional<SyncResult> stop = CopyConverted())
            return stop;
    }
    return std::nullopt;
}

std::optional<SyncResult> SyncEngine::CopyItem(const SyncPlan::Transfer &transfer)
{
    if (!playerStillThere() || !refreshFreeSpace())
        return stopped(SyncResult::End::MediaLost, QString());
    const PlayerStatus &player = mobile_.Player();
    const double needed = static_cast<double>(TrackInfo::SizeOnDiskOf(transfer.size, player.ClusterSize));
    if (needed > player.RemoteFreeSpace) {
        // A replaced copy can make room first: the track is then missing for a moment, never
        // half there.
        const double old = static_cast<double>(TrackInfo::SizeOnDiskOf(transfer.oldSize, player.ClusterSize));
        if (!transfer.inPlace || needed > player.RemoteFreeSpace + old) {
            return stopped(SyncResult::End::OutOfSpace,
                           QStringLiteral("Not enough space to copy any more media. Click 'Ok' to "
                                          "terminate sync."));
        }
        touched_ = true;
        if (!target_.Delete(transfer.destination)) {
            failure(QStringLiteral("replace"), transfer.destination, target_.Copier.LastError());
            return std::nullopt;
        }
    }
    view_.SetStep(QFileInfo(transfer.original).fileName());
    yieldToEvents();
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

FileCopier::Result SyncEngine::CopyWithProgress(const SyncPlan::Transfer &transfer)
{
    const FileCopier::Result result = target_.Copier.Copy(
        transfer.source, transfer.destination, [this](qint64 transferred, qint64) {
            counters_.Transferred(transferred);
            PollConversions();
            ShowCopyProgress();
            yieldToEvents();
            return !canceled_;
        });
    if (result == FileCopier::Result::Copied && canceled_) {
        // Cancelled while the last bytes went out: the file is not kept.
        target_.Delete(transfer.destination);
        return FileCopier::Result::Canceled;
    }
    if (result == FileCopier::Result::Copied)
        counters_.Completed(transfer.size);
    else
        counters_.Transferred(0);
    return result;
}

void SyncEngine::ShowCopyProgress()
{
    const std::optional<int> bar = counters_.BarValue(copySizeOnDisk_ + conversionBytes_);
    view_.SetProgress(bar, counters_.PercText());
}

void SyncEngine::TimerTick()
{
    view_.SetRate(rate_.Tick(counters_.BytesCopied + counters_.BytesConverted, elapsedSeconds(),
                             copyBytes_ + conversionBytes_));
}

QString SyncEngine::CompletionText(double seconds, qint64 copySizeOnDisk)
{
    // A copy pass too short for the clock still gets a rate.
    const double divisor = seconds > 0.001 ? seconds : 0.001;
    const double rate = std::nearbyint(static_cast<double>(copySizeOnDisk) / divisor);
    return kSyncComplete + kCrLf + QStringLiteral("Done in ") + NumberFormat::Seconds(seconds)
           + QStringLiteral(" seconds.") + kCrLf + QStringLiteral("Rate = ") + NumberFormat::Rate(rate);
}

void SyncEngine::failure(const QString &action, const QString &path, const QString &reason)
{
    ++failed_;
    failures_.append(QStringLiteral("Could not ") + action + QLatin1Char(' ') + path
                     + QStringLiteral(": ") + (reason.isEmpty() ? QStringLiteral("unknown error") : reason));
}

// A track that could not be converted: the reason is GStreamer's or the tag writer's own.
void SyncEngine::conversionFailed(const QString &path, const QString &reason)
{
    ++failed_;
    failures_.append(path + QStringLiteral(" could not be converted: ")
                     + (reason.isEmpty() ? QStringLiteral("unknown error") : reason));
}

QString SyncEngine::failureLine() const
{
    return failed_ == 1 ? QStringLiteral("1 file could not be copied, replaced or deleted:")
                        : QStringLiteral("%1 files could not be copied, replaced or deleted:").arg(failed_);
}

SyncResult SyncEngine::stopped(SyncResult::End ending, const QString &text)
{
    QString message = text;
    if (ending == SyncResult::End::MediaLost) {
        message = QStringLiteral("Remote media not detected!") + kCrLf
                  + QStringLiteral("The player was removed during the sync, so it was stopped.");
    }
    if (failed_ > 0)
        message += kCrLf + failureLine();
    return end(ending, {message, QString(), SyncMessage::Icon::None, failures_});
}

SyncResult SyncEngine::end(SyncResult::End ending, SyncMessage message)
{
    timer1_->stop();
    // Conversions still running stop here and remove their partial files.
    conversions_.reset();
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
    view_.ShowMessage(result.Message);
    view_.Unload();
    fullSync_ = false;
    view_.LockSync(true);
    running_ = false;
    return result;
}
