#pragma once

#include "CopyCounters.h"
#include "PlayerFolderGuard.h"
#include "SyncPlanner.h"
#include "SyncResult.h"
#include "SyncTarget.h"
#include "TransferRate.h"
#include "convert/ConvertedCache.h"
#include "jobs/ReportPace.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class ActiveProfile;
class MobileLibrary;
class QTimer;
class SyncJob;
class SyncView;
class LibraryStore;

// Makes the player's audio and video folders hold the mobile library. The work runs as a
// job off this thread (SyncJob); the engine stays on the thread that owns the mobile library
// and the view: it hands the job the selection, shows what the job reports, asks the
// questions the job has (a large deletion, whether the card is still the same) and applies
// the player's figures to the mobile library.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    SyncEngine(const LibraryStore &db, const ActiveProfile &profile, MobileLibrary &mobile, SyncTarget target,
               SyncView &view, QObject *parent = nullptr);
    // Stops a sync still running and waits for it.
    ~SyncEngine() override;

    // "&Sync It" and "&Sync Media" (full = false), "&Full Sync Media" (full = true). A dry
    // run only makes the plan (SyncResult::Plan) and changes nothing on the player. Returns
    // at once; Ended follows, also when the sync cannot start. False (and nothing follows)
    // while a sync runs.
    bool Start(bool full, bool dryRun = false);
    // Starts a sync and runs this thread's events until it has ended: the way velmora-cli
    // and tests drive it. A sync already running gives End::Busy.
    SyncResult RunToEnd(bool full, bool dryRun = false);
    // The Cancel button: the file being copied is not kept and the sync stops after it (or
    // before deleting anything, when it comes earlier); conversions stop and leave nothing.
    void Cancel();
    // Where converted tracks are kept ("" for the per-user cache folder).
    void SetConvertedCacheFolder(const QString &folder) { cacheFolder_ = folder; }
    // The library's files were asked their size and time by a check that began at checkedAt
    // (the start-up's): a sync that starts within kCheckedTimesFresh of it takes those
    // answers instead of asking each file again; a later one asks, since a file may have
    // changed meanwhile.
    void SetCheckedTimes(SyncPlanner::CheckedTimes times,
                         std::chrono::steady_clock::time_point checkedAt = std::chrono::steady_clock::now())
    {
        checkedTimes_ = std::move(times);
        checkedAt_ = checkedAt;
    }
    static constexpr std::chrono::seconds kCheckedTimesFresh{30};
    // The player's folders are being listed for this sync on another thread: the first plan
    // over the same folders waits for that listing instead of reading them again.
    void SetPlayerListing(std::future<PlayerListing> listing) { playerListing_ = std::move(listing); }
    // How often a sync shows the file it copies and moves its bar: at most once per interval
    // (tests make it rare, to see what is shown in any case).
    void SetReportInterval(std::chrono::milliseconds interval) { reportInterval_ = interval; }

    bool Running() const { return running_; }
    bool Canceled() const { return canceled_; }
    bool FullSync() const { return fullSync_; }
    // The last sync's outcome, once Ended has come.
    const SyncResult &LastResult() const { return result_; }

    // Figures of the last sync, once it has ended.
    qint64 ChangeCount() const { return changeCount_; }
    qint64 CopyBlocks() const { return copyBlocks_; }
    qint64 CopySizeOnDisk() const { return copySizeOnDisk_; }
    qint64 CopyBytes() const { return copyBytes_; }
    const CopyCounters &Counters() const { return counters_; }

    // The one-second rate display (RateTimer), exposed so the window and tests can see it.
    QTimer *RateTimer() const { return rateTimer_; }
    void TimerTick();

    // Seconds as the completion message writes them: the shortest decimal text of a
    // single-precision number, with the locale separator.
    static QString CompletionText(double seconds, qint64 copySizeOnDisk);

signals:
    // A sync started here has ended, whatever its outcome.
    void Ended(const SyncResult &result);

private:
    void connectJob(SyncJob &job);
    void askDeletion(const SyncPlan &plan);
    void checkCard();
    void answer(SyncJob *asking, const std::function<void(SyncJob &)> &reply);
    void jobFinished(bool dryRun);
    void notStarted(SyncResult::End ending, const QString &text);

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    MobileLibrary &mobile_;
    SyncTarget target_;
    SyncView &view_;
    QTimer *rateTimer_;

    std::unique_ptr<SyncJob> job_;
    // A question of the job is open (its box runs the events): the end of a sync cancelled
    // meanwhile waits until it is answered.
    bool asking_ = false;
    std::optional<bool> endWaiting_;  // the dry-run flag of the end that waits
    bool running_ = false;
    std::atomic<bool> canceled_{false};
    bool fullSync_ = false;
    QString serial_;  // the card the sync started on
    SyncResult result_;
    qint64 changeCount_ = 0;
    qint64 copyBlocks_ = 0;
    qint64 copySizeOnDisk_ = 0;
    qint64 copyBytes_ = 0;
    CopyCounters counters_;
    TransferRate rate_;

    QString cacheFolder_;
    SyncPlanner::CheckedTimes checkedTimes_;
    std::chrono::steady_clock::time_point checkedAt_;
    std::future<PlayerListing> playerListing_;
    std::optional<ConvertedCache> cache_;
    std::chrono::milliseconds reportInterval_ = ReportPace::kInterval;
};
