#pragma once

#include "MobileControls.h"
#include "SyncResult.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class ActiveProfile;
class MobileLibrary;
class PlayerVolume;
class QTreeWidgetItem;
class QWidget;
class SyncWindow;
class SyncEngine;
class Tracks;
struct PlatformServices;
struct SyncTarget;

// The main window's mobile-library frame and its sync: the Add/Remove buttons, the label,
// the list, the sync commands and the sync window, over the core mobile library and engine.
class MobileController : public QObject {
    Q_OBJECT
public:
    // On the program's platform: the player at the profile's mount point; the mobile
    // libraries live in dataFolder; yield lets window events run during a sync.
    MobileController(Tracks &db, const ActiveProfile &profile, const QString &dataFolder,
                     const MobileControls &controls, const PlatformServices &platform,
                     std::function<void()> yield, QWidget *window);
    // On a given player (tests).
    MobileController(Tracks &db, const ActiveProfile &profile, const QString &dataFolder,
                     const MobileControls &controls, const SyncTarget &target,
                     std::function<void()> yield, QWidget *window);
    ~MobileController() override;

    // Start-up: identify the card and load its library or the default one.
    void LoadMobileLibrary();
    // After a library rebuild.
    void ReloadDefault();
    void UpdateRmtStats();

    void Add();
    void AddAll();
    void Remove();
    void RemoveAll();
    // "&Sync It" / "&Sync Media", and "&Full Sync Media".
    SyncResult SyncIt();
    SyncResult FullSync();
    bool SyncRunning() const;
    // Quitting while a sync runs: asks whether to stop it; when the answer is yes, cancels it
    // as Cancel does (the partial file removed, the player flushed) and runs `then` once the
    // sync has ended. False when the sync goes on.
    bool StopSyncAndThen(std::function<void()> then);
    // Enables or disables the controls that could change the selection or the profile.
    void LockSync(bool bEnabled);

    MobileLibrary &library() { return *library_; }
    SyncWindow &syncWindow() { return *sync_; }
    SyncEngine &engine() { return *engine_; }

    // The card question and the plain messages; message boxes unless a test replaces them.
    void setCardQuestion(std::function<bool()> ask);
    std::function<void(const QString &)> showMessage;
    // "Stop the sync and quit?"; a message box unless a test replaces it. True for Yes.
    std::function<bool()> askStopSync;

    static const QString StopSyncQuestion;

signals:
    // A sync (started here) has ended, whatever its outcome.
    void syncEnded();

private:
    void setUp(const QString &dataFolder, const SyncTarget &target, std::function<void()> yield);
    SyncResult runSync(bool full);
    void saved(bool written);
    void connectControls();
    void refillList();
    void fillList(size_t first);
    void showStats(const QString &text);
    void selectItem(const QString &key, bool selected);
    QStringList selectedTrackKeys() const;

    Tracks &db_;
    const ActiveProfile &profile_;
    MobileControls controls_;
    QWidget *window_;
    std::unique_ptr<PlayerVolume> ownVolume_;
    std::unique_ptr<MobileLibrary> library_;
    SyncWindow *sync_ = nullptr;
    std::unique_ptr<SyncEngine> engine_;
    QHash<QString, QTreeWidgetItem *> items_;
    std::function<void()> yield_;
    // Set while Add hands entries to the library: the list is filled once it is done.
    bool adding_ = false;
    // Changes of the library's entries the list has not shown yet, while adding.
    int pendingChanges_ = 0;
    // Counts the list's fills: a fill that lets events run stops when a newer one began.
    quint64 fills_ = 0;
    std::function<void()> afterSync_;
    bool askingToStop_ = false;
};
