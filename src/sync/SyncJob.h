#pragma once

#include "CopyCounters.h"
#include "PlayerFolderGuard.h"
#include "PlayerStatus.h"
#include "SyncPlan.h"
#include "SyncPlanner.h"
#include "SyncResult.h"
#include "SyncTarget.h"
#include "convert/ConversionQueue.h"
#include "jobs/Job.h"
#include "jobs/ReportPace.h"
#include "library/TrackInfo.h"
#include "platform/FileCopier.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ActiveProfile;
class ConvertedCache;
class LibraryStore;

// One sync, off the window's thread: it plans from one listing of the player's folders (the
// media files there that are not selected, the selected tracks that are missing or fail the
// quick check, the copies that only need their time set), asks before a large deletion,
// deletes, has the starting thread check the card is still the one it started on, checks
// that the rest fits, and copies each track under its device name, converting those the
// player does not play meanwhile. What it shows goes out as signals; the mobile library is
// left to the starting thread.
class SyncJob : public Job {
    Q_OBJECT
public:
    // What the starting thread hands over: the selection's keys as they stand now (a device
    // event during the sync cannot change it) and the player as the mobile library last saw
    // it. The job looks the entries up itself, off the window's thread.
    struct Selection {
        std::vector<QString> keys;
        // Each key's library entry, or none when the library no longer holds it.
        std::vector<std::optional<TrackInfo>> tracks;
    };

    // The library is read only to keep its files from being deleted; the profile and the
    // library stay as they are while the sync runs (their controls are locked).
    SyncJob(const LibraryStore &db, const ActiveProfile &profile, SyncTarget target, Selection selection,
            const PlayerStatus &player, bool full, bool dryRun);
    ~SyncJob() override;

    void SetConvertedCache(const ConvertedCache *cache) { cache_ = cache; }
    void SetCheckedTimes(SyncPlanner::CheckedTimes times) { checkedTimes_ = std::move(times); }
    void SetPlayerListing(std::future<PlayerListing> listing) { playerListing_ = std::move(listing); }
    // How often the copy pass shows its file and moves the bar (tests make it rare).
    void SetReportInterval(std::chrono::milliseconds interval)
    {
        filePace_.SetInterval(interval);
        progressPace_.SetInterval(interval);
    }

    // The starting thread's answer to cardCheckAsked: still the same card, and its free space.
    void CardChecked(bool same, double freeSpace);

    // What the rate line needs, from any thread: bytes done and to do, seconds of copying.
    struct RateFigures {
        qint64 done = 0;
        qint64 total = 0;
        double seconds = 0;
    };
    RateFigures Rate() const;

    // Once Finished has arrived.
    const SyncResult &Result() const { return result_; }
    qint64 ChangeCount() const { return changeCount_; }
    qint64 CopyBlocks() const { return copyBlocks_; }
    qint64 CopySizeOnDisk() const { return copySizeOnDisk_; }
    qint64 CopyBytes() const { return copyBytes_; }
    const CopyCounters &Counters() const { return counters_; }

    // Seconds as the completion message writes them: the shortest decimal text of a
    // single-precision number, with the locale separator.
    static QString CompletionText(double seconds, qint64 copySizeOnDisk);

signals:
    // The current step or the name of the file being copied.
    void StepShown(const QString &text);
    // The bar's value (none: left alone) and the percentage.
    void ProgressShown(std::optional<int> barValue, const QString &perc);
    // The selection's size on the player, from its entries as the job found them; not known
    // while an entry's file has not been asked its size.
    void SelectionMeasured(double total, bool known);
    void PlanMade(const SyncPlan &plan);
    // A plan that deletes much; the answer (Answer) says whether to go on.
    void DeletionAsked(const SyncPlan &plan);
    // Everything is deleted: is the card still the one the sync started on (CardChecked)?
    void CardCheckAsked();
    void ItemSelected(const QString &key, bool selected);
    // The player's figures read between files.
    void SpaceMeasured(double totalSize, double freeSpace);
    // The copies start, and they are over: the rate line runs in between.
    void CopyPassStarted();
    void CopyPassEnded();

protected:
    void Run() override;

private:
    void lookUpSelection();
    SyncResult SyncMedia();
    SyncPlan MakePlan(const PlayerFolderGuard &guard);
    std::vector<PlayerFile> playerFiles(const PlayerFolderGuard &guard);
    // Leftovers, deletions and time fixes; an ending when the sync stops there.
    std::optional<SyncResult> ApplyPlanBeforeCopies(const PlayerFolderGuard &guard);
    void ComputeCopyTotals();
    SyncResult CopyPass();
    // Returns an ending when the transfer stops the pass.
    std::optional<SyncResult> CopyTransfer(const SyncPlan::Transfer &transfer);
    std::optional<SyncResult> CopyItem(const SyncPlan::Transfer &transfer);
    // Tracks the player does not play are converted while copies go on, as many at once as
    // the machine has cores; each is copied as soon as it is ready.
    void StartConversions();
    void PollConversions();
    std::optional<SyncResult> CopyConverted();
    std::optional<SyncResult> FinishConversions();
    qint64 ConvertedWork() const;
    FileCopier::Result CopyWithProgress(const SyncPlan::Transfer &transfer);
    void ShowCopyProgress();
    // The file being copied: its name and item are shown once the pace allows, and its item
    // is deselected when its copy is over.
    void showFile();
    void hideFile();
    void showOwedProgress();
    bool playerStillThere() const;
    bool refreshFreeSpace();
    double elapsedSeconds() const;
    void failure(const QString &action, const QString &path, const QString &reason);

    SyncResult end(SyncResult::End ending, SyncMessage message);
    SyncResult stopped(SyncResult::End ending, const QString &text);
    QString failureLine() const;
    void conversionFailed(const QString &path, const QString &reason);

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    SyncTarget target_;
    Selection selection_;
    PlayerStatus player_;
    bool full_;
    bool dryRun_;
    const ConvertedCache *cache_ = nullptr;
    SyncPlanner::CheckedTimes checkedTimes_;
    std::future<PlayerListing> playerListing_;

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
    QElapsedTimer clock_;
    std::optional<quint64> playerDevice_;
    SyncResult result_;
    // The free space the starting thread read when it checked the card.
    std::atomic<double> checkedFreeSpace_{0};

    // What Rate() hands to the starting thread.
    mutable std::mutex rateMutex_;
    RateFigures rate_;
    QElapsedTimer rateClock_;

    // At thousands of small files a second, a report of each would reach the window faster
    // than it can show them: the copy pass shows the file being copied and moves the bar at
    // most once per interval, and always shows where it ended.
    struct ShownFile {
        QString key;
        QString name;
        bool shown = false;
    };
    std::optional<ShownFile> current_;
    ReportPace filePace_;
    ReportPace progressPace_;
    bool progressOwed_ = false;

    std::unique_ptr<ConversionQueue> conversions_;
    std::vector<ConversionQueue::Outcome> converted_;  // finished, not yet copied
    QHash<QString, size_t> conversionIndex_;           // a converted file's transfer in plan_
    qint64 conversionBytes_ = 0;   // the estimated output of every conversion of this sync
    qint64 convertedBytes_ = 0;    // the estimates of the conversions that finished
};
