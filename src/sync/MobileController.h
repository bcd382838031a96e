#pragma once

#include "SyncResult.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ActiveProfile;
class LibraryStore;
class MobileLibrary;
class PlayerVolume;
class QItemSelectionModel;
class SyncEngine;
class SyncView;
class SyncViewRelay;
struct PlatformServices;
struct SyncTarget;

// The mobile library and its sync as the desktop program drives them: Add and Add All take
// rows of the local track list, Remove and Remove All take entries out, the sync commands run
// the engine with the sync window as its view. What the mobile library's panel shows, and the
// lock of the controls while a sync runs, go out as signals.
class MobileController : public QObject {
    Q_OBJECT
public:
    // On the program's platform: the player at the profile's mount point; the mobile
    // libraries live in dataFolder. Column 0 of the track rows holds the library key; the
    // sync window shows the sync. The selection and the window outlive the controller.
    MobileController(const LibraryStore &db, const ActiveProfile &profile, const QString &dataFolder,
                     QItemSelectionModel &trackSelection, SyncView &syncWindow,
                     const PlatformServices &platform, QObject *parent = nullptr);
    // On a given player (tests).
    MobileController(const LibraryStore &db, const ActiveProfile &profile, const QString &dataFolder,
                     QItemSelectionModel &trackSelection, SyncView &syncWindow,
                     const SyncTarget &target, QObject *parent = nullptr);
    ~MobileController() override;

    // Start-up: identify the card and load its library or the default one.
    void LoadMobileLibrary();
    // After a library rebuild.
    void ReloadDefault();
    void UpdateRmtStats();

    // Add takes the selected track rows in view order; Add All selects every row first. The
    // entries are looked up and the file written off the window's thread, with the
    // selection's controls locked until the add has ended.
    void Add();
    void AddAll();
    bool Adding() const { return adding_; }
    // Takes the entries of these keys (the mobile library list's selected items) out.
    void Remove(const QStringList &keys);
    void RemoveAll();
    // "&Sync It" / "&Sync Media", and "&Full Sync Media": the sync runs off the window's
    // thread; syncEnded follows.
    void SyncIt();
    void FullSync();
    bool SyncRunning() const;
    // The outcome of the last sync started here, once syncEnded has come.
    const SyncResult &LastSync() const;
    // The sync window's Cancel: the sync stops after the file being copied.
    void CancelSync();
    // Quitting while a sync runs: asks whether to stop it; when the answer is yes, cancels it
    // as Cancel does (the partial file removed, the player flushed) and runs `then` once the
    // sync has ended. False when the sync goes on.
    bool StopSyncAndThen(std::function<void()> then);
    // Unlocks (true) or locks (false) the controls that could change the selection or the
    // profile.
    void LockSync(bool enabled);
    bool Locked() const { return locked_; }

    MobileLibrary &library() { return *library_; }
    SyncEngine &engine() { return *engine_; }

    // The card question and the plain messages; nothing is asked or shown until the program
    // (or a test) sets them.
    void SetCardQuestion(std::function<bool()> ask);
    std::function<void(const QString &)> showMessage;
    // "Stop the sync and quit?" True for Yes.
    std::function<bool()> askStopSync;

    static const QString StopSyncQuestion;

signals:
    // A sync (started here) has ended, whatever its outcome.
    void syncEnded();
    // An add (started here) has ended: its entries are in the library and its file written.
    void addEnded();
    // The controls that could change the selection or the profile are locked, or free again.
    void syncLockChanged(bool locked);
    // The mobile library's entries changed and are shown anew; entriesAdded: one change while
    // Add ran, which most likely only appended entries.
    void entriesChanged();
    void entriesAdded();
    // The selection's figures for the label below the list.
    void statsChanged(const QString &text);
    // The sync handles the entry of this key now (selected) or is done with it.
    void itemSelected(const QString &key, bool selected);

private:
    void setUp(const QString &dataFolder, const SyncTarget &target, SyncView &syncWindow);
    void addFinished(bool written);
    void runSync(bool full);
    void syncFinished();
    void saved(bool written);
    void refillList();
    void message(const QString &text);
    QStringList selectedTrackKeys() const;

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    QItemSelectionModel &trackSelection_;
    std::unique_ptr<PlayerVolume> ownVolume_;
    std::unique_ptr<MobileLibrary> library_;
    std::unique_ptr<SyncViewRelay> view_;
    std::unique_ptr<SyncEngine> engine_;
    bool locked_ = false;
    // Set while an add runs: the list is filled once it is done.
    bool adding_ = false;
    // The add locked the controls, and frees them when it ends.
    bool lockedForAdd_ = false;
    // Changes of the library's entries the list has not shown yet, while adding.
    int pendingChanges_ = 0;
    std::function<void()> afterSync_;
    bool askingToStop_ = false;
};
