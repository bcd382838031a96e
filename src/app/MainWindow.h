#pragma once

#include "device/DeviceActions.h"
#include "discovery/FileTagSource.h"
#include "library/LibraryProgress.h"
#include "platform/PlatformServices.h"
#include "session/ProgramSession.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class DatabaseWriter;
class DeviceDetector;
class EntryEditor;
class LibraryCheckJob;
class LibraryLoadJob;
class LibraryBrowser;
class LibraryPanel;
class MediaFoldersWindow;
class MediaScanner;
class MobileController;
class MountMonitor;
class PlaybackControls;
class PreviewBar;
class ProfileChooser;
class QAction;
class QMenu;
class QtMediaPlayer;
class ScanWindow;
class TagRereadJob;
class SyncWindow;

// The main window: it owns the library and the program's subsystems for the whole run,
// runs the start-up sequence, puts the library, mobile library and preview panels together
// with the menus, and ends the program when it closes.
class MainWindow : public QMainWindow, public LibraryProgress {
    Q_OBJECT
    // Declared first: every other member works on it.
    ProgramSession session_;

public:
    // The data folder holds Db.txt, MediaFolders.txt, Profiles.txt and the mobile libraries;
    // the platform's services serve the whole run.
    MainWindow(const QString &dataFolder, const PlatformServices &platform, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; returns false when the program must end (first-run chooser
    // closed). The caller then exits without showing anything. The window shows at once;
    // the library loads, is checked and scanned by jobs afterwards (StartupDone).
    bool Startup();
    // The start-up's load, check and first scan of the media folders have ended.
    bool StartupDone() const;

    // The library panel's progress bar.
    void SetCount(qint64 done, qint64 total) override;
    void IncCount() override;
    void Hide() override;

    ProgramSession &session() { return session_; }
    LibraryStore &Db;
    // The artist, album and track views; they follow the library's changes.
    std::unique_ptr<LibraryBrowser> Browser;

    MobileController &mobile() const { return *mobile_; }
    // Import asks for one file with the profile's filter string ("" when the user cancels);
    // an open-file dialog unless a test hands in its own chooser.
    using ImportFileChooser = std::function<QString(QWidget *parent, const QString &filterString)>;
    void SetImportFileChooser(ImportFileChooser chooser) { importFileChooser_ = std::move(chooser); }
    // Rewrites Db.txt from Db (after scans, imports, edits), off the window's thread.
    void WriteDatabase();
    // A write of Db.txt runs or waits.
    bool DatabaseWriting() const;
    // Re-scans the media folders and rebuilds the views and the mobile library display
    // (after a tag re-read and a profile change).
    void RebuildLibrary();

    // The device profiles from Profiles.txt.
    ProfileList &profiles;
    // Makes a profile current and shows its title on the library panel; false for an
    // unknown key, which changes nothing.
    bool SetProfile(const QString &profileKey);
    // The library panel's caption names the profile in force.
    void showProfileTitle();
    // Refreshes the player's space figures and the mobile-library label.
    void UpdateRmtStats();

    // A drive was mounted or unmounted (the drive is its mount point).
    void DriveInserted(const QString &mountPoint, const QString &driveType);
    void DriveRemoved(const QString &mountPoint);
    void DetectProfile();
    // Media > Choose Media Profile: opens the chooser (or raises the open one).
    void ChooseMediaProfile();

    // The window's place and size and the track list's column widths, kept in the settings:
    // restored at start-up, saved when the window closes.
    void RestoreWindowLayout();
    void SaveWindowLayout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPanels();
    // The menus and their commands.
    void buildMenus();
    void connectPanels();
    // Media menu, File > Import and the sync commands follow the sync's lock.
    void lockMenus(bool locked);
    void setUpMobileQuestions();

    // Start-up steps.
    bool RunFirstRunChooser();
    void ApplyProfile();
    void CreateWalker();
    void ReadDatabase();
    void DatabaseLoaded();
    void FillViews();
    void WatchMediaChange();
    void LoadMobileLibrary();
    void PruneLibrary();
    void LibraryChecked();
    void ScanMediaFolders();

    // Shutdown steps.
    void CancelLibraryJobs();
    void CancelWalker();
    void ReleaseMedia();
    void UnwatchMediaChange();

    // The Edit button and Db > Edit Db: the entry editor on the selected rows.
    void EditDb();
    // Media folders, import and the tag re-read.
    void OpenMediaFolders();
    void RequestQueueRun();
    void ImportMedia();
    void ReinitializeTags();
    // Shows the default mobile library again (the rebuild's last step).
    void ReloadDefaultMobileLibrary();

    void ShowAbout();
    void ToggleFixNames();
    // Media > Convert for the player: kept in the settings; the library is scanned again so
    // the files it now takes (or leaves) show.
    void ToggleConvertForPlayer();

    DeviceActions deviceActions();
    ProfileChooser *createChooser();

    PlatformServices platform_;
    ScanWindow *scanWindow_;
    QPointer<EntryEditor> entryEditor_;
    std::unique_ptr<DeviceDetector> detector_;
    MountMonitor *monitor_ = nullptr;
    QPointer<ProfileChooser> chooser_;
    // Db.txt is written only from the start-up read on, so nothing replaces it unread.
    bool databaseRead_ = false;
    bool databaseUnreadable_ = false;
    bool startupDone_ = false;
    // The start-up's jobs, kept until the program ends.
    std::unique_ptr<LibraryLoadJob> loadJob_;
    std::unique_ptr<LibraryCheckJob> checkJob_;
    std::unique_ptr<DatabaseWriter> writer_;
    FileTagSource tagReader_;
    // The media-folder scans (the folder queue, its scan jobs, intake for Import).
    std::unique_ptr<MediaScanner> scanner_;
    // Made after the tag reader it reads with, so it goes first.
    std::unique_ptr<TagRereadJob> rereadJob_;
    QPointer<MediaFoldersWindow> mediaFoldersWindow_;
    bool queueRunPending_ = false;
    ImportFileChooser importFileChooser_;
    // Preview playback; the controls go after the player they drive.
    std::unique_ptr<QtMediaPlayer> player_;
    std::unique_ptr<PlaybackControls> playback_;
    // The panels and the sync window; the window's children.
    LibraryPanel *libraryPanel_ = nullptr;
    PreviewBar *previewBar_ = nullptr;
    SyncWindow *syncWindow_ = nullptr;
    // The mobile library and the sync; it goes before the browser whose selection it reads.
    std::unique_ptr<MobileController> mobile_;

    QMenu *mediaMenu_ = nullptr;
    QAction *fileImportAction_ = nullptr;
    QAction *syncAction_ = nullptr;
    QAction *fullSyncAction_ = nullptr;
    QAction *fixNamesAction_ = nullptr;
    QAction *convertForPlayerAction_ = nullptr;
};
