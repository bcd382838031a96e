#include "MobileController.h"

#include "CardQuestion.h"
#include "MobileLibrary.h"
#include "SelectionCheck.h"
#include "SyncWindow.h"
#include "SyncEngine.h"
#include "SyncTarget.h"
#include "library/TimedYield.h"
#include "platform/PlatformServices.h"
#include "platform/VolumeInfo.h"

#include <QAction>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

const QString MobileController::StopSyncQuestion =
    QStringLiteral("A sync is running. Stop it and quit?\nThe file being copied is removed again.");

MobileController::MobileController(Tracks &db, const ActiveProfile &profile,
                                   const QString &dataFolder, const MobileControls &controls,
                                   const PlatformServices &platform, std::function<void()> yield,
                                   QWidget *window)
    : QObject(window), db_(db), profile_(profile), controls_(controls), window_(window),
      ownVolume_(std::make_unique<PlayerVolume>(platform, dataFolder))
{
    setUp(dataFolder, SyncTarget{*ownVolume_, platform.Volumes, platform.Copier}, std::move(yield));
}

MobileController::MobileController(Tracks &db, const ActiveProfile &profile,
                                   const QString &dataFolder, const MobileControls &controls,
                                   const SyncTarget &target, std::function<void()> yield,
                                   QWidget *window)
    : QObject(window), db_(db), profile_(profile), controls_(controls), window_(window)
{
    setUp(dataFolder, target, std::move(yield));
}

MobileController::~MobileController() = default;

void MobileController::setUp(const QString &dataFolder, const SyncTarget &target,
                             std::function<void()> yield)
{
    yield_ = yield;
    showMessage = [this](const QString &text) {
        QMessageBox::warning(window_, QStringLiteral("Velmora"), text);
    };
    askStopSync = [this] {
        return QMessageBox::question(window_, QStringLiteral("Velmora"), StopSyncQuestion,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    library_ = std::make_unique<MobileLibrary>(db_, profile_, target.Volume, dataFolder);
    library_->setCardQuestion([this] { return CardQuestion::Ask(window_); });
    sync_ = new SyncWindow(window_);
    sync_->lockControls = [this](bool enabled) { LockSync(enabled); };
    sync_->selectItem = [this](const QString &key, bool selected) { selectItem(key, selected); };
    engine_ = std::make_unique<SyncEngine>(db_, profile_, *library_, target, *sync_,
                                           std::move(yield));
    connect(sync_, &SyncWindow::cancelRequested, engine_.get(), &SyncEngine::Cancel);
    connect(library_.get(), &MobileLibrary::entriesChanged, this, &MobileController::refillList);
    connect(library_.get(), &MobileLibrary::statsChanged, this, &MobileController::showStats);
    connect(library_.get(), &MobileLibrary::selectionTooLarge, this,
            [this] { showMessage(SelectionCheck::Message); });
    connectControls();
}

void MobileController::setCardQuestion(std::function<bool()> ask)
{
    library_->setCardQuestion(std::move(ask));
}

void MobileController::connectControls()
{
    const auto button = [this](QPushButton *control, void (MobileController::*slot)()) {
        if (control)
            connect(control, &QPushButton::clicked, this, slot);
    };
    button(controls_.Add, &MobileController::Add);
    button(controls_.AddAll, &MobileController::AddAll);
    button(controls_.Remove, &MobileController::Remove);
    button(controls_.RemoveAll, &MobileController::RemoveAll);
    if (controls_.SyncBtn)
        connect(controls_.SyncBtn, &QPushButton::clicked, this, [this] { SyncIt(); });
    if (controls_.mnuSync)
        connect(controls_.mnuSync, &QAction::triggered, this, [this] { SyncIt(); });
    if (controls_.mnuMediaFullSync)
        connect(controls_.mnuMediaFullSync, &QAction::triggered, this, [this] { FullSync(); });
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

// The keys of the selected rows of the track view, in view order. Whole rows are read off
// the selection's ranges: asking the selection about each of a million rows takes seconds.
QStringList MobileController::selectedTrackKeys() const
{
    QStringList keys;
    const QTreeView *view = controls_.TrackView;
    if (!view || !view->model() || !view->selectionModel())
        return keys;
    const QAbstractItemModel *model = view->model();
    const QItemSelectionModel *selection = view->selectionModel();
    const int lastColumn = model->columnCount() - 1;
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selection->selection()) {
        if (range.parent().isValid())
            continue;
        const bool wholeRows = range.left() == 0 && range.right() == lastColumn;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (wholeRows || selection->isRowSelected(row, QModelIndex()))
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
        showMessage(QStringLiteral("The mobile library could not be saved to %1.").arg(library_->FileInUse()));
}

void MobileController::Add()
{
    const QTreeView *view = controls_.TrackView;
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return;
    const QStringList keys = selectedTrackKeys();
    const int listed = controls_.RemoteLib ? controls_.RemoteLib->topLevelItemCount() : 0;
    // The library announces the new entries before it saves them and works out the space
    // they take: the list shows them once all of that is done, letting events run meanwhile.
    pendingChanges_ = 0;
    adding_ = true;
    // A long selection is added with events running and the selection's controls locked.
    constexpr qsizetype kLongSelection = 4096;
    const bool lock = keys.size() > kLongSelection && (!controls_.Add || controls_.Add->isEnabled());
    if (lock)
        LockSync(false);
    const bool written = library_->Add(keys, lock ? yield_ : std::function<void()>());
    if (lock)
        LockSync(true);
    adding_ = false;
    // Entries the library only appended (the usual Add) join the end of the list.
    if (pendingChanges_ == 1 && static_cast<size_t>(listed) == static_cast<size_t>(items_.size()))
        fillList(static_cast<size_t>(listed));
    else if (pendingChanges_ > 0)
        fillList(0);
    saved(written);
}

void MobileController::AddAll()
{
    const QTreeView *view = controls_.TrackView;
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return;
    // All rows as one range: the view's own select-all walks every row first.
    const QAbstractItemModel *model = view->model();
    view->selectionModel()->select(
        QItemSelection(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Add();
}

void MobileController::Remove()
{
    if (library_->RemoteLib().IsEmpty() || !controls_.RemoteLib)
        return;
    QStringList keys;
    for (const QTreeWidgetItem *item : controls_.RemoteLib->selectedItems())
        keys.append(item->data(0, Qt::UserRole).toString());
    saved(library_->Remove(keys));
}

void MobileController::RemoveAll()
{
    saved(library_->RemoveAll());
}

SyncResult MobileController::SyncIt()
{
    return runSync(false);
}

SyncResult MobileController::FullSync()
{
    return runSync(true);
}

SyncResult MobileController::runSync(bool full)
{
    const SyncResult result = engine_->Start(full);
    if (result.Ending != SyncResult::End::Busy) {
        sync_->setQuiet(false);
        emit syncEnded();
        if (std::function<void()> then = std::exchange(afterSync_, nullptr))
            QTimer::singleShot(0, this, then);
    }
    return result;
}

bool MobileController::SyncRunning() const
{
    return engine_->Running();
}

bool MobileController::StopSyncAndThen(std::function<void()> then)
{
    if (!engine_->Running())
        return false;
    // Asked once: another close while the question is open or the sync winds down changes
    // nothing.
    if (afterSync_ || askingToStop_ || !askStopSync)
        return false;
    askingToStop_ = true;
    const bool stop = askStopSync();
    askingToStop_ = false;
    if (!stop)
        return false;
    // The sync may have ended on its own while the question was open: the user still asked
    // to quit.
    if (!engine_->Running()) {
        QTimer::singleShot(0, this, std::move(then));
        return true;
    }
    afterSync_ = std::move(then);
    sync_->setQuiet(true);
    engine_->Cancel();
    return true;
}

void MobileController::LockSync(bool bEnabled)
{
    for (QPushButton *button : {controls_.SyncBtn, controls_.Remove, controls_.RemoveAll,
                                controls_.Add, controls_.AddAll, controls_.MediaFolders,
                                controls_.Import}) {
        if (button)
            button->setEnabled(bEnabled);
    }
    if (controls_.mnuMedia)
        controls_.mnuMedia->setEnabled(bEnabled);
    if (controls_.mnuMedia && controls_.mnuMedia->menuAction())
        controls_.mnuMedia->menuAction()->setEnabled(bEnabled);
    for (QAction *action : {controls_.mnuFileImport, controls_.mnuSync, controls_.mnuMediaFullSync}) {
        if (action)
            action->setEnabled(bEnabled);
    }
}

void MobileController::refillList()
{
    if (adding_) {
        ++pendingChanges_;
        return;
    }
    fillList(0);
}

// Fills the list from the given entry on (0: anew). The items of a long fill are made with
// events running every frame or so and handed to the list at once (the list lays out all its
// items whenever it is given some). Meanwhile the controls that change the selection are
// locked, and a change of the entries fills the list anew, which ends this fill.
void MobileController::fillList(size_t first)
{
    QTreeWidget *list = controls_.RemoteLib;
    const quint64 fill = ++fills_;
    if (first == 0) {
        items_.clear();
        if (list)
            list->clear();
    }
    if (!list)
        return;
    constexpr size_t kBatch = 512;
    const bool lock = library_->RemoteLib().Entries().size() > first + kBatch
                      && (!controls_.Add || controls_.Add->isEnabled());
    if (lock)
        LockSync(false);
    std::vector<std::unique_ptr<QTreeWidgetItem>> made;
    QStringList keys;
    TimedYield yieldNow(yield_);
    bool overtaken = false;
    for (size_t next = first;;) {
        // Read anew after every yield: the entries may have changed meanwhile.
        const std::vector<MobileEntry> &entries = library_->RemoteLib().Entries();
        const size_t end = std::min(entries.size(), next + kBatch);
        for (; next < end; ++next) {
            made.push_back(std::make_unique<QTreeWidgetItem>(QStringList{entries[next].Text}));
            made.back()->setData(0, Qt::UserRole, entries[next].Key);
            keys.append(entries[next].Key);
        }
        if (next >= entries.size())
            break;
        yieldNow();
        overtaken = fills_ != fill;
        if (overtaken)
            break;
    }
    if (!overtaken) {
        QList<QTreeWidgetItem *> items;
        items.reserve(static_cast<qsizetype>(made.size()));
        for (size_t i = 0; i < made.size(); ++i) {
            items_.insert(keys.at(static_cast<qsizetype>(i)), made[i].get());
            items.append(made[i].release());
        }
        list->addTopLevelItems(items);
    }
    if (lock)
        LockSync(true);
}

void MobileController::showStats(const QString &text)
{
    if (controls_.spaceLabel)
        controls_.spaceLabel->setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void MobileController::selectItem(const QString &key, bool selected)
{
    QTreeWidgetItem *item = items_.value(key);
    if (!item)
        return;
    item->setSelected(selected);
    if (selected && controls_.RemoteLib)
        controls_.RemoteLib->scrollToItem(item);
}
