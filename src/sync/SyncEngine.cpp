/*
 * Runs one sync at a time as a job and links it to the view and the mobile library. Start checks
 * the player, copies the selected keys, then builds, connects and starts a new job; the job's
 * signals update the view or ask a question, and jobFinished collects the outcome and emits Ended.
 * Questions can run events while they are open, so asking_ and endWaiting_ hold back the end of
 * the job until the answer is in.
 */
#include "SyncEngine.h"

#include "MobileLibrary.h"
#include "SyncJob.h"
#include "SyncView.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"
#include "platform/VolumeInfo.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>


SyncEngine::SyncEngine(const LibraryStore &db, const ActiveProfile &profile, MobileLibrary &mobile,
                       SyncTarget target, SyncView &view, QObject *parent)
    : QObject(parent), db_(db), profile_(profile), mobile_(mobile), target_(target), view_(view),
      rateTimer_(new QTimer(this))
{
    rateTimer_->setInterval(1000);
    connect(rateTimer_, &QTimer::timeout, this, &SyncEngine::TimerTick);
}

// Defined here because destroying the job needs SyncJob's full type.
SyncEngine::~SyncEngine() = default;

void SyncEngine::Cancel()
{
    canceled_ = true;
    if (job_)
        job_->Cancel();
}

bool SyncEngine::Start(bool full, bool dryRun)
{
    // A dry run leaves running_ false, so the job is asked as well.
    if (running_ || (job_ && job_->Running()))
        return false;
    fullSync_ = full;
    canceled_ = false;
    // Made at the first sync that converts and kept afterwards, so the folder has to be set before
    // then.
    if (profile_.ConvertForPlayer() && !cache_)
        cache_.emplace(cacheFolder_.isEmpty() ? ConvertedCache::DefaultFolder() : cacheFolder_);
    const QString &drive = profile_.RemoteDrive();
    if (!target_.Volume.MediaPresent(drive)) {
        notStarted(SyncResult::End::NoMedia, QStringLiteral("Remote media not detected!"));
        return true;
    }
    mobile_.SetClusterSize(target_.Volume.ClusterSizeOf(drive));
    // This check can switch the mobile library, so the entries and the serial are read after it.
    if (!mobile_.CheckRemoteSpace()) {
        mobile_.UpdateRemoteSelection();
        notStarted(SyncResult::End::NoRemoteSystem, QStringLiteral("Remote system not detected!"));
        return true;
    }

    // The selection as it stands now: the job works on its own copy, and its size shows
    // once the job has looked its entries up.
    SyncJob::Selection selection;
    const std::vector<MobileEntry> &entries = mobile_.RemoteLib().Entries();
    selection.keys.reserve(entries.size());
    for (const MobileEntry &entry : entries)
        selection.keys.push_back(entry.Key);
    // Without the reset the old job would still exist while the new one is built.
    job_.reset();
    job_ = std::make_unique<SyncJob>(db_, profile_, target_, std::move(selection), mobile_.Player(),
                                     full, dryRun);
    if (profile_.ConvertForPlayer() && cache_)
        job_->SetConvertedCache(&*cache_);
    // A check begun 20 seconds ago is reused, one begun 31 seconds ago is not.
    if (checkedTimes_ && std::chrono::steady_clock::now() - checkedAt_ <= kCheckedTimesFresh)
        job_->SetCheckedTimes(checkedTimes_);
    // The move leaves the future invalid, so one listing serves one start, a dry run included.
    if (playerListing_.valid())
        job_->SetPlayerListing(std::move(playerListing_));
    job_->SetReportInterval(reportInterval_);
    connectJob(*job_);
    connect(job_.get(), &Job::Finished, this, [this, dryRun] { jobFinished(dryRun); });

    // A dry run neither locks the view nor resets the figures, which stay those of the last real
    // sync.
    if (!dryRun) {
        running_ = true;
        serial_ = mobile_.Player().RemoteSerial;
        view_.LockSync(false);
        changeCount_ = copyBlocks_ = copySizeOnDisk_ = copyBytes_ = 0;
        counters_.Reset();
        rate_.Reset();
        view_.SetRate(QString());
        view_.SetProgress(0, QStringLiteral("0%"));
        view_.ShowWindow();
    }
    job_->Start();
    return true;
}

SyncResult SyncEngine::RunToEnd(bool full, bool dryRun)
{
    // Ended can come inside Start, before the loop runs; the flag then keeps exec from waiting for
    // a signal already gone.
    bool ended = false;
    QEventLoop loop;
    const QMetaObject::Connection connection = connect(this, &SyncEngine::Ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    if (!Start(full, dryRun)) {
        disconnect(connection);
        SyncResult busy;
        busy.Ending = SyncResult::End::Busy;
        return busy;
    }
    if (!ended)
        loop.exec();
    disconnect(connection);
    return result_;
}

void SyncEngine::connectJob(SyncJob &job)
{
    // With this as context, a signal emitted on another thread is queued to the engine's own
    // thread, where the view is used.
    connect(&job, &SyncJob::StepShown, this, [this](const QString &text) { view_.SetStep(text); });
    connect(&job, &SyncJob::ProgressShown, this,
            [this](std::optional<int> bar, const QString &perc) { view_.SetProgress(bar, perc); });
    connect(&job, &SyncJob::SelectionMeasured, this,
            [this](double total, bool known) { mobile_.ShowSelectionSize(total, known); });
    connect(&job, &SyncJob::PlanMade, this, [this](const SyncPlan &plan) { view_.ShowPlan(plan); });
    connect(&job, &SyncJob::ItemSelected, this,
            [this](const QString &key, bool selected) { view_.SelectItem(key, selected); });
    connect(&job, &SyncJob::SpaceMeasured, this,
            [this](double total, double free) { mobile_.SetSpace(total, free); });
    connect(&job, &SyncJob::DeletionAsked, this, &SyncEngine::askDeletion);
    connect(&job, &SyncJob::CardCheckAsked, this, &SyncEngine::checkCard);
    connect(&job, &SyncJob::CopyPassStarted, rateTimer_, qOverload<>(&QTimer::start));
    connect(&job, &SyncJob::CopyPassEnded, this, [this] {
        if (rateTimer_->isActive()) {
            rateTimer_->stop();
            view_.SetRate(QString());
        }
    });
}

void SyncEngine::askDeletion(const SyncPlan &plan)
{
    SyncJob *asking = job_.get();
    asking_ = true;
    const bool yes = view_.ConfirmDeletion(plan);
    answer(asking, [yes](SyncJob &job) { job.Answer(yes); });
}

// Everything is deleted: the card must still be the one the sync started on. Asking may
// switch the mobile library (a new card, with its question), which only this thread may do.
void SyncEngine::checkCard()
{
    SyncJob *asking = job_.get();
    asking_ = true;
    // The serial is compared last, since CheckRemoteSpace can bring in a new card's.
    const bool same = target_.Volume.MediaPresent(profile_.RemoteDrive()) && mobile_.CheckRemoteSpace()
                      && mobile_.Player().RemoteSerial == serial_;
    const double free = mobile_.Player().RemoteFreeSpace;
    answer(asking, [same, free](SyncJob &job) { job.CardChecked(same, free); });
}

// The answer goes to the job that asked, if it still waits; a sync that ended meanwhile
// (cancelled while the question was open) ends now.
void SyncEngine::answer(SyncJob *asking, const std::function<void(SyncJob &)> &reply)
{
    // Cleared before jobFinished is called below, which would otherwise put the end off again.
    asking_ = false;
    if (asking == job_.get() && job_->Working())
        reply(*job_);
    if (std::optional<bool> dryRun = std::exchange(endWaiting_, std::nullopt))
        jobFinished(*dryRun);
}

void SyncEngine::jobFinished(bool dryRun)
{
    if (asking_) {
        // When a sync is cancelled with the box open, its end is kept here; answer() then finds
        // the job no longer working, skips the reply and finishes it.
        endWaiting_ = dryRun;
        return;
    }
    result_ = job_->Result();
    if (dryRun) {
        fullSync_ = false;
        emit Ended(result_);
        return;
    }
    // Copied because the next Start destroys the job, while the getters must still answer.
    changeCount_ = job_->ChangeCount();
    copyBlocks_ = job_->CopyBlocks();
    copySizeOnDisk_ = job_->CopySizeOnDisk();
    copyBytes_ = job_->CopyBytes();
    counters_ = job_->Counters();
    rateTimer_->stop();
    view_.ShowMessage(result_.Message);
    view_.Unload();
    fullSync_ = false;
    view_.LockSync(true);
    // Cleared before Ended, so a slot that asks Running() is told the sync is over.
    running_ = false;
    emit Ended(result_);
}

void SyncEngine::notStarted(SyncResult::End ending, const QString &text)
{
    fullSync_ = false;
    result_ = SyncResult();
    result_.Ending = ending;
    result_.Message.Text = text;
    view_.ShowMessage(result_.Message);
    emit Ended(result_);
}

void SyncEngine::TimerTick()
{
    // TimerTick is public and may be called before the first job exists.
    if (!job_)
        return;
    const SyncJob::RateFigures figures = job_->Rate();
    view_.SetRate(rate_.Tick(figures.done, figures.seconds, figures.total));
}

QString SyncEngine::CompletionText(double seconds, qint64 copySizeOnDisk)
{
    return SyncJob::CompletionText(seconds, copySizeOnDisk);
}
