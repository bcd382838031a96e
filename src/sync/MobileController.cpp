#include "MobileController.h"

#include "MobileLibrary.h"
#include "SelectionCheck.h"
#include "SyncEngine.h"
#include "SyncTarget.h"
#include "SyncViewRelay.h"
#include "platform/PlatformServices.h"
#include "platform/VolumeInfo.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

const QString MobileController::StopSyncQuestion =
    QStringLiteral("A sync is running. Stop it and quit?\nThe file being copied is removed again.");

MobileController::MobileController(const LibraryStore &db, const ActiveProfile &profile,
                                   const QString &dataFolder, QItemSelectionModel &trackSelection,
                                   SyncView &syncWindow, const PlatformServices &platform,
                                   QObject *parent)
    : QObject(parent), db_(db), profile_(profile), trackSelection_(trackSelection),
      ownVolume_(std::make_unique<PlayerVolume>(platform, dataFolder))
{
    setUp(dataFolder, SyncTarget{*ownVolume_, platform.Volumes, platform.Copier}, syncWindow);
}

MobileController::MobileController(const LibraryStore &db, const ActiveProfile &profile,
                                   const QString &dataFolder, QItemSelectionModel &trackSelection,
                                   SyncView &syncWindow, const SyncTarget &target,
                                   QObject *parent)
    : QObject(parent), db_(db), profile_(profile), trackSelection_(trackSelection)
{
    setUp(dataFolder, target, syncWindow);
}

MobileController::~MobileController() = default;

void MobileController::setUp(const QString &dataFolder, const SyncTarget &target,
                             SyncView &syncWindow)
{
    library_ = std::make_unique<MobileLibrary>(db_, profile_, target.Volume, dataFolder);
    view_ = std::make_unique<SyncViewRelay>(
        syncWindow, [this](bool enabled) { LockSync(enabled); },
        [this](const QString &key, bool selected) { emit itemSelected(key, selected); });
    engine_ = std::make_unique<SyncEngine>(db_, profile_, *library_, target, *view_);
    connect(engine_.get(), &SyncEngine::Ended, this, &MobileController::syncFinished);
    connect(library_.get(), &MobileLibrary::entriesChanged, this, &MobileController::refillList);
    connect(library_.get(), &MobileLibrary::statsChanged, this, &MobileController::statsChanged);
    connect(library_.get(), &MobileLibrary::addFinished, this, &MobileController::addFinished);
    connect(library_.get(), &MobileLibrary::selectionTooLarge, this,
            [this] { message(SelectionCheck::Message); });
}

void MobileController::SetCardQuestion(std::function<bool()> ask)
{
    library_->SetCardQuestion(std::move(ask));
}

void MobileController::message(const QString &text)
{
    if (showMessage)
        showMessage(text);
}

void MobileController::LoadMobileLibrary()
{
    library_->LoadAtStartup();
}

void MobileController::ReloadDefault()
{
    library_->ReloadDefault();
}

void MobileController::UpdateRmtStats()
{
    library_->UpdateRmtStats();
}

// The keys of the selected track rows, in view order. Whole rows are read off the
// selection's ranges: asking the selection about each of a million rows takes seconds.
QStringList MobileController::selectedTrackKeys() const
{
    QStringList keys;
    const QAbstractItemModel *model = trackSelection_.model();
    if (!model)
        return keys;
    const int lastColumn = model->columnCount() - 1;
    std::vector<int> rows;
    for (const QItemSelectionRange &range : trackSelection_.selection()) {
        if (range.parent().isValid())
            continue;
        const bool wholeRows = range.left() == 0 && range.right() == lastColumn;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (wholeRows || trackSelection_.isRowSelected(row, QModelIndex()))
                rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    keys.reserve(static_cast<qsizetype>(rows.size()));
    for (const int row : rows)
        keys.append(model->index(row, 0).data().toString());
    return keys;
}

// A selection that could not be saved is said so: the next start would not show it.
void MobileController::saved(bool written)
{
    if (!written)
        message(QStringLiteral("The mobile library could not be saved to %1.").arg(library_->FileInUse()));
}

void MobileController::Add()
{
    const QAbstractItemModel *model = trackSelection_.model();
    if (!model || model->rowCount() == 0 || adding_)
        return;
    const QStringList keys = selectedTrackKeys();
    // The library announces the new entries before it saves them and works out the space
    // they take: the list shows them once all of that is done.
    pendingChanges_ = 0;
    adding_ = true;
    lockedForAdd_ = !locked_;
    if (lockedForAdd_)
        LockSync(false);
    library_->StartAdd(keys);
}

void MobileController::addFinished(bool written)
{
    if (!adding_)
        return;
    adding_ = false;
    if (std::exchange(lockedForAdd_, false))
        LockSync(true);
    if (pendingChanges_ == 1)
        emit entriesAdded();
    else if (pendingChanges_ > 0)
        emit entriesChanged();
    saved(written);
    emit addEnded();
}

void MobileController::AddAll()
{
    const QAbstractItemModel *model = trackSelection_.model();
    if (!model || model->rowCount() == 0)
        return;
    // All rows as one range: the view's own select-all walks every row first.
    trackSelection_.select(
        QItemSelection(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Add();
}

void MobileController::Remove(const QStringList &keys)
{
    if (library_->RemoteLib().IsEmpty())
        return;
    saved(library_->Remove(keys));
}

void MobileController::RemoveAll()
{
    saved(library_->RemoveAll());
}

void MobileController::SyncIt()
{
    runSync(false);
}

void MobileController::FullSync()
{
    runSync(true);
}

void MobileController::runSync(bool full)
{
    engine_->Start(full);
}

void MobileController::syncFinished()
{
    if (!askingToStop_)
        view_->SetQuiet(false);
    emit syncEnded();
    if (std::function<void()> then = std::exchange(afterSync_, nullptr))
        QTimer::singleShot(0, this, then);
}

const SyncResult &MobileController::LastSync() const
{
    return engine_->LastResult();
}

bool MobileController::SyncRunning() const
{
    return engine_->Running();
}

void MobileController::CancelSync()
{
    engine_->Cancel();
}

bool MobileController::StopSyncAndThen(std::function<void()> then)
{
    if (!engine_->Running())
        return false;
    // Asked once: another close while the question is open or the sync winds down changes
    // nothing.
    if (afterSync_ || askingToStop_ || !askStopSync)
        return false;
    // The sync may end on its own while the question is open: its message waits for the
    // answer, and is shown only if the program goes on.
    askingToStop_ = true;
    view_->SetQuiet(true);
    const bool stop = askStopSync();
    askingToStop_ = false;
    if (!stop) {
        view_->SetQuiet(false);
        view_->ShowKeptMessage();
        return false;
    }
    // The sync may have ended on its own while the question was open: the user still asked
    // to quit.
    if (!engine_->Running()) {
        QTimer::singleShot(0, this, std::move(then));
        return true;
    }
    afterSync_ = std::move(then);
    view_->SetQuiet(true);
    engine_->Cancel();
    return true;
}

void MobileController::LockSync(bool enabled)
{
    locked_ = !enabled;
    emit syncLockChanged(locked_);
}

void MobileController::refillList()
{
    if (adding_) {
        ++pendingChanges_;
        return;
    }
    emit entriesChanged();
}
