#include "SyncEngine.h"

#include "Bytes2Neat.h"
#include "MobileLibrary.h"
#include "PlayerFolderGuard.h"
#include "SyncView.h"
#include "DeviceNaming.h"
#include "device/ActiveProfile.h"
#include "library/FileExtension.h"
#include "library/Tracks.h"
#include "platform/FileSystem.h"
#include "platform/VolumeInfo.h"
#include "platform/VolumeInfoProvider.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <charconv>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSyncComplete = QStringLiteral("Sync Complete!");
const QString kSyncError = QStringLiteral("Sync Error!");

// Deletion and totals yield to the event loop after this many files.
constexpr int kYieldEvery = 64;

using FileSystem::Symlinks;

} // namespace

SyncEngine::SyncEngine(Tracks &db, const ActiveProfile &profile, MobileLibrary &mobile,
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

SyncResult SyncEngine::Start(bool full)
{
    if (running_) {
        SyncResult busy;
        busy.Ending = SyncResult::End::Busy;
        return busy;
    }
    fullSync_ = full;
    const QString &drive = profile_.RemoteDrive();
    if (!target_.Volume.MediaPresent(drive))
        return notStarted(SyncResult::End::NoMedia, QStringLiteral("Remote media not detected!"));
    mobile_.SetClusterSize(target_.Volume.ClusterSizeOf(drive));
    mobile_.UpdateRmtStats();
    if (!mobile_.CheckRemoteSpace())
        return notStarted(SyncResult::End::NoRemoteSystem,
                          QStringLiteral("Remote system not detected!"));
    return SyncMedia();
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

SyncResult SyncEngine::SyncMedia()
{
    running_ = true;
    view_.LockSync(false);
    copyBlocks_ = copySizeOnDisk_ = copyBytes_ = 0;
    changeCount_ = deleted_ = copied_ = failed_ = 0;
    counters_.Reset();
    rate_.Reset();
    canceled_ = false;
    view_.SetRate(QString());
    view_.SetProgress(0, QStringLiteral("0%"));
    view_.ShowWindow();

    // The selection as it stands now; a device event during the sync cannot change it.
    const QStringList keys = mobile_.RemoteLib().Keys();
    const QString &drive = profile_.RemoteDrive();
    const PlayerStatus &player = mobile_.Player();
    playerDevice_ = target_.Volumes.DeviceOf(drive);
    const QString serial = player.RemoteSerial;
    PlayerFolderGuard guard(drive, target_.Volumes, db_);
    guard.AddFolder(profile_.AudioTargetPath());
    guard.AddFolder(profile_.VideoTargetPath());

    view_.SetStep(QStringLiteral("Checking Files..."));
    // Names are pure functions of the tracks and the profile: computed once for both passes.
    const QStringList deviceNames = DeviceNames(keys);
    ListDeviceFiles(guard, deviceNames);
    if (!playerStillThere() || !target_.Volume.MediaPresent(drive)
        || !mobile_.CheckRemoteSpace() || player.RemoteSerial != serial)
        return stopped(SyncResult::End::MediaLost, QString());

    view_.SetStep(QStringLiteral("Checking Free Space..."));
    ComputeCopyTotals(keys, deviceNames);
    if (static_cast<double>(copySizeOnDisk_) > player.RemoteFreeSpace) {
        return end(SyncResult::End::NotEnoughSpace,
                   {QStringLiteral("There is not enough free space to copy all the files!")
                        + kCrLf + QStringLiteral("Please trim your selection before you sync."),
                    kSyncError, SyncMessage::Icon::None});
    }
    if (copyBlocks_ == 0) {
        if (changeCount_ > 0)
            return end(SyncResult::End::Complete, {kSyncComplete, QString(), SyncMessage::Icon::None});
        return end(SyncResult::End::NothingToSync,
                   {QStringLiteral("There is nothing to sync!"), QString(), SyncMessage::Icon::None});
    }
    return CopyPass(guard, keys);
}

QStringList SyncEngine::DeviceNames(const QStringList &keys) const
{
    QStringList names;
    names.reserve(keys.size());
    for (const QString &key : keys) {
        const TrackInfo *track = db_.ByFile(key);
        names.append(track ? DeviceNaming::MobileName(*track, profile_.Profile()) : QString());
    }
    return names;
}

void SyncEngine::ListDeviceFiles(PlayerFolderGuard &guard, const QStringList &deviceNames)
{
    const QString audio = QDir::cleanPath(profile_.AudioTargetPath()) + QLatin1Char('/');
    const QString video = QDir::cleanPath(profile_.VideoTargetPath()) + QLatin1Char('/');
    QSet<QString> selected;
    if (!fullSync_) {
        selected.reserve(deviceNames.size() * 2);
        for (const QString &name : deviceNames) {
            if (name.isEmpty())
                continue;
            selected.insert(audio + name);
            selected.insert(video + name);
        }
    }

    int sinceYield = 0;
    for (const QString &file : guard.ListFiles()) {
        if (++sinceYield == kYieldEvery) {
            sinceYield = 0;
            yieldToEvents();
        }
        if (!profile_.Plays(ExtensionOfPath(file)))
            continue;  // files the profile does not play are never deleted
        if (selected.contains(file) || !guard.MayDelete(file))
            continue;
        if (target_.Delete(file)) {
            ++changeCount_;
            ++deleted_;
        }
    }
}

void SyncEngine::ComputeCopyTotals(const QStringList &keys, const QStringList &deviceNames)
{
    const QString audio = QDir::cleanPath(profile_.AudioTargetPath()) + QLatin1Char('/');
    const QString video = QDir::cleanPath(profile_.VideoTargetPath()) + QLatin1Char('/');
    const qint64 clusterSize = mobile_.Player().ClusterSize;
    copySizeOnDisk_ = copyBytes_ = 0;
    int sinceYield = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (++sinceYield == kYieldEvery) {
            sinceYield = 0;
            yieldToEvents();
        }
        const TrackInfo *track = db_.ByFile(keys.at(i));
        if (!track)
            continue;
        const QString &name = deviceNames.at(i);
        // Only existence counts here; an unsupported track has no name and counts as missing,
        // and a symlink in a track's place is no copy of it.
        if (!name.isEmpty() && (FileSystem::FileIsPresent(audio + name, Symlinks::Refuse)
                                || FileSystem::FileIsPresent(video + name, Symlinks::Refuse)))
            continue;
        copySizeOnDisk_ += track->SizeOnDisk(clusterSize);
        copyBytes_ += track->FileSize;
        copyBlocks_ += track->FileSize / 4096;
    }
}

QString SyncEngine::destinationOf(const TrackInfo &track) const
{
    const QString &folder = profile_.TypeOf(track) == MediaType::Audio ? profile_.AudioTargetPath()
                                                                        : profile_.VideoTargetPath();
    return QDir::cleanPath(folder) + QLatin1Char('/')
           + DeviceNaming::MobileName(track, profile_.Profile());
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

SyncResult SyncEngine::CopyPass(PlayerFolderGuard &guard, const QStringList &keys)
{
    clock_.start();
    timer1_->start();
    for (const QString &key : keys) {
        if (const TrackInfo *track = db_.ByFile(key)) {
            view_.SelectItem(key, true);
            if (std::optional<SyncResult> stop = CopyItem(guard, *track))
                return *stop;
        }
        if (canceled_)
            return stopped(SyncResult::End::Canceled, QStringLiteral("Sync Canceled by user!"));
        yieldToEvents();
        view_.SelectItem(key, false);
    }

    view_.SetStep(QStringLiteral("Done"));
    view_.SetRate(QString());
    timer1_->stop();
    const double seconds = elapsedSeconds();
    if (failed_ > 0) {
        return end(SyncResult::End::CopyFailed,
                   {QStringLiteral("Sync Incomplete!") + kCrLf + failureLine(), kSyncError,
                    SyncMessage::Icon::Warning});
    }
    const DriveType driveType = mobile_.Player().RemoteDriveType;
    if (driveType == DriveType::Removable || driveType == DriveType::Remote) {
        return end(SyncResult::End::Complete,
                   {QStringLiteral("Sync Complete! It is now safe to remove media."),
                    kSyncComplete, SyncMessage::Icon::Information});
    }
    return end(SyncResult::End::Complete,
               {CompletionText(seconds, copySizeOnDisk_), QString(), SyncMessage::Icon::None});
}

std::optional<SyncResult> SyncEngine::CopyItem(PlayerFolderGuard &guard, const TrackInfo &track)
{
    const QString source = track.FileName();
    if (profile_.TypeOf(track) == MediaType::Unsupported
        || !FileSystem::FileIsPresent(source, Symlinks::Refuse))
        return std::nullopt;
    const QString destination = destinationOf(track);
    const QFileInfo target(destination);
    const bool present = !target.isSymLink() && target.isFile()
                         && target.size() == FileSystem::RegularFileSize(source).value_or(-1);
    if (present)
        return std::nullopt;

    // A file of the wrong length is replaced; anything else in the way is left alone.
    const bool inTheWay = target.exists() || target.isSymLink();
    if (inTheWay && (!guard.MayDelete(destination) || !target_.Delete(destination))) {
        ++failed_;
        return std::nullopt;
    }
    if (!guard.IsTakenFolder(QFileInfo(destination).path())) {
        ++failed_;
        return std::nullopt;
    }
    if (!playerStillThere() || !refreshFreeSpace())
        return stopped(SyncResult::End::MediaLost, QString());
    const PlayerStatus &player = mobile_.Player();
    if (static_cast<double>(track.SizeOnDisk(player.ClusterSize)) > player.RemoteFreeSpace) {
        return stopped(SyncResult::End::OutOfSpace,
                       QStringLiteral("Not enough space to copy any more media. Click 'Ok' to "
                                      "terminate sync."));
    }
    view_.SetStep(track.sFilename());
    yieldToEvents();
    switch (CopyWithProgress(source, destination)) {
    case FileCopier::Result::Copied:
        ++changeCount_;
        ++copied_;
        break;
    case FileCopier::Result::Failed:
        ++failed_;
        break;
    case FileCopier::Result::Canceled:
        break;
    }
    return std::nullopt;
}

FileCopier::Result SyncEngine::CopyWithProgress(const QString &source, const QString &destination)
{
    // Sized through the file system's own bytes, as the copier opens it: a name that is not
    // UTF-8 is no missing file.
    const std::optional<qint64> size = FileSystem::RegularFileSize(source);
    if (!size)
        return FileCopier::Result::Failed;
    const FileCopier::Result result = target_.Copier.Copy(
        source, destination, [this](qint64 transferred, qint64) {
            counters_.Transferred(transferred);
            ShowCopyProgress();
            yieldToEvents();
            return !canceled_;
        });
    if (result == FileCopier::Result::Copied && canceled_) {
        // Cancelled while the last bytes went out: the file is not kept.
        target_.Delete(destination);
        return FileCopier::Result::Canceled;
    }
    if (result == FileCopier::Result::Copied)
        counters_.Completed(*size);
    else
        counters_.Transferred(0);
    return result;
}

void SyncEngine::ShowCopyProgress()
{
    const std::optional<int> bar = counters_.BarValue(copySizeOnDisk_);
    view_.SetProgress(bar, counters_.PercText());
}

void SyncEngine::TimerTick()
{
    view_.SetRate(rate_.Tick(counters_.BytesCopied, elapsedSeconds(), copyBytes_));
}

QString SyncEngine::SecondsText(double seconds)
{
    const float value = std::isfinite(seconds) ? static_cast<float>(seconds) : 0.0f;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, end - buffer)
                                        : QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString SyncEngine::CompletionText(double seconds, qint64 copySizeOnDisk)
{
    // A copy pass too short for the clock still gets a rate.
    const double divisor = seconds > 0.001 ? seconds : 0.001;
    const double rate = std::nearbyint(static_cast<double>(copySizeOnDisk) / divisor);
    return kSyncComplete + kCrLf + QStringLiteral("Done in ") + SecondsText(seconds)
           + QStringLiteral(" seconds.") + kCrLf + QStringLiteral("Rate = ") + Bytes2Neat(rate)
           + QStringLiteral("/s");
}

QString SyncEngine::failureLine() const
{
    return failed_ == 1 ? QStringLiteral("1 file could not be copied.")
                        : QStringLiteral("%1 files could not be copied.").arg(failed_);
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
    return end(ending, {message, QString(), SyncMessage::Icon::None});
}

SyncResult SyncEngine::end(SyncResult::End ending, SyncMessage message)
{
    timer1_->stop();
    // Everything written or deleted reaches the device before the user is told the outcome
    // (and possibly that the media can be removed).
    if (changeCount_ > 0 || failed_ > 0)
        target_.Copier.FlushVolume(profile_.RemoteDrive());
    SyncResult result;
    result.Ending = ending;
    result.Message = std::move(message);
    result.Deleted = deleted_;
    result.Copied = copied_;
    result.Failed = failed_;
    view_.ShowMessage(result.Message);
    view_.Unload();
    fullSync_ = false;
    view_.LockSync(true);
    running_ = false;
    return result;
}
