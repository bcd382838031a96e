#pragma once

#include "CopyCounters.h"
#include "PlayerFolderGuard.h"
#include "SyncPlan.h"
#include "SyncPlanner.h"
#include "SyncResult.h"
#include "SyncTarget.h"
#include "TransferRate.h"
#include "convert/ConversionQueue.h"
#include "convert/ConvertedCache.h"
#include "platform/FileCopier.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class ActiveProfile;
class MobileLibrary;
class QTimer;
class SyncView;
class TrackInfo;
class LibraryStore;

// Makes the player's audio and video folders hold the mobile library. It first plans from
// one listing of the player's folders: the media files there that are not selected, the
// selected tracks that are missing or fail the quick check (size and time), the copies that
// only need their time set. It shows the plan, asks before a large deletion, deletes, checks
// that the rest fits, and copies each track under its device name with progress, rate and
// cancel. Runs on the UI thread and lets events run between files and during each copy.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    // yield lets window events run between files and during each copy (none for a run
    // without windows).
    SyncEngine(const LibraryStore &db, const ActiveProfile &profile, MobileLibrary &mobile, SyncTarget target,
               SyncView &view, std::function<void()> yield, QObject *parent = nullptr);
    ~SyncEngine() override;

    // "&Sync It" and "&Sync Media" (full = false), "&Full Sync Media" (full = true). A dry
    // run only makes the plan (SyncResult::Plan) and changes nothing on the player.
    SyncResult Start(bool full, bool dryRun = false);
    // The Cancel button: the file being copied is not kept and the sync stops after it (or
    // before deleting anything, when it comes earlier); conversions stop and leave nothing.
    void Cancel();
    // Where converted tracks are kept ("" for the per-user cache folder).
    void SetConvertedCacheFolder(const QString &folder) { cacheFolder_ = folder; }
    // The library's files were asked their size and time just before this sync (velmora-cli
    // starts, checks the library and syncs): the plan takes those answers.
    void SetCheckedTimes(SyncPlanner::CheckedTimes times) { checkedTimes_ = std::move(times); }
    // The player's folders are being listed for this sync on another thread (started while
    // the library loaded): the first plan over the same folders waits for that listing
    // instead of reading them again.
    void SetPlayerListing(std::future<PlayerListing> listing) { playerListing_ = std::move(listing); }

    bool Running() const { return running_; }
    bool Canceled() const { return canceled_; }
    bool FullSync() const { return fullSync_; }

    // Figures of the sync in progress or the last one.
    qint64 ChangeCount() const { return changeCount_; }
    qint64 CopyBlocks() const { return copyBlocks_; }
    qint64 CopySizeOnDisk() const { return copySizeOnDisk_; }
    qint64 CopyBytes() const { return copyBytes_; }
    const CopyCounters &Counters() const { return counters_; }

    // The one-second rate display (Timer1), exposed so the window and tests can see it.
    QTimer *Timer1() const { return timer1_; }
    void TimerTick();

    // Seconds as the completion message writes them: the shortest decimal text of a
    // single-precision number, with the locale separator.
    static QString CompletionText(double seconds, qint64 copySizeOnDisk);

private:
    SyncResult SyncMedia();
    SyncResult Preview();
    SyncPlan MakePlan(const PlayerFolderGuard &guard);
    std::vector<PlayerFile> playerFiles(const PlayerFolderGuard &guard);
    // Leftovers, deletions and time fixes; an ending when the sync stops there.
    std::optional<SyncResult> ApplyPlanBeforeCopies(const PlayerFolderGuard &guard);
    void ComputeCopyTotals();
    SyncResult CopyPass();
    // Returns an ending when the transfer stops the pass.
    std::optional<SyncResult> CopyTransfer(const SyncPlan::Transfer &transfer);
    std::optional<SyncResult> CopyItem(const SyncPlan::Transfer &transfer);
    // Tracks the player does not play are converted two at a time while copies go on; each
    // is copied as soon as it is ready.
    void StartConversions();
    void PollConversions();
    std::optional<SyncResult> CopyConverted();
    std::optional<SyncResult> FinishConversions();
    qint64 ConvertedWork() const;
    FileCopier::Result CopyWithProgress(const SyncPlan::Transfer &transfer);
    void ShowCopyProgress();
    bool playerStillThere() const;
    bool refreshFreeSpace();
    double elapsedSeconds() const;
    void yieldToEvents() const;
    void failure(const QString &action, const QString &path, const QString &reason);

    SyncResult end(SyncResult::End ending, SyncMessage message);
    SyncResult stopped(SyncResult::End ending, const QString &text);
    SyncResult notStarted(SyncResult::End ending, const QString &text);
    QString failureLine() const;
    void conversionFailed(const QString &path, const QString &reason);

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    MobileLibrary &mobile_;
    SyncTarget target_;
    SyncView &view_;
    std::function<void()> yield_;
    QTimer *timer1_;

    bool running_ = false;
    bool canceled_ = false;
    bool fullSync_ = false;
    qint64 changeCount_ = 0;
    qint64 deleted_ = 0;
    qint64 copied_ = 0;
    qint64 replaced_ = 0;
    qint64 timesSet_ = 0;
    qint64 failed_ = 0;
    QStringList failures_;
    // Something was written to or removed from the player: it is flushed at the end.
    bool touched_ = false;
    SyncPlan plan_;
    qint64 copyBlocks_ = 0;
    qint64 copySizeOnDisk_ = 0;
    qint64 copyBytes_ = 0;
    CopyCounters counters_;
    TransferRate rate_;
    QElapsedTimer clock_;
    std::optional<quint64> playerDevice_;

    QString cacheFolder_;
    SyncPlanner::CheckedTimes checkedTimes_;
    std::future<PlayerListing> playerListing_;
    std::optional<ConvertedCache> cache_;
    std::unique_ptr<ConversionQueue> conversions_;
    std::vector<ConversionQueue::Outcome> converted_;  // finished, not yet copied
    QHash<QString, size_t> conversionIndex_;           // a converted file's transfer in plan_
    qint64 conversionBytes_ = 0;   // the estimated output of every conversion of this sync
    qint64 convertedBytes_ = 0;    // the estimates of the conversions that finished
};
