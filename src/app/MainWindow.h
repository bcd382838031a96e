#pragma once

#include "device/DeviceActions.h"
#include "discovery/FileTagSource.h"
#include "library/LibraryProgress.h"
#include "library/LibraryViews.h"
#include "platform/PlatformServices.h"
#include "session/ProgramSession.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class EntryEditor;
class LibraryBrowser;
class PlaybackControls;
class QtMediaPlayer;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QTreeView;
class QTreeWidget;
class DeviceDetector;
class MediaFoldersWindow;
class MediaScanner;
class MountMonitor;
class ProfileChooser;
class MobileController;
class ScanWindow;

// The main window: it owns the library and the program's subsystems for the whole run,
// runs the start-up sequence, carries the menus and ends the program when it closes.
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
    // closed). The caller then exits without showing anything.
    bool Startup();

    // The main window's progress bar.
    void SetCount(qint64 cur, qint64 Max) override;
    void IncCount() override;
    void Hide() override;

    ProgramSession &session() { return session_; }
    Tracks &Db;
    // The artist, album and track views; library upkeep reaches them as LibraryViews. Goes
    // before the widgets it drives.
    std::unique_ptr<LibraryBrowser> Browser;

    // Controls, named as designed.
    QGroupBox *libraryFrame;
    QTreeWidget *Artist;
    QTreeWidget *Album;
    QTreeView *TrackView;
    QProgressBar *ProgBar;
    QPushButton *MediaFolders;
    QPushButton *Import;
    QPushButton *Edit;
    QPushButton *Play;
    QLabel *Position;
    QSlider *PosSlider;
    QPushButton *StopPlay;
    QPushButton *AddAll;
    QPushButton *Add;
    QGroupBox *mobileFrame;
    QTreeWidget *RemoteLib;
    QLabel *spaceLabel;
    QPushButton *Remove;
    QPushButton *RemoveAll;
    QPushButton *SyncBtn;
    QTimer *MTimer;

    QMenu *mnuFile;
    QAction *mnuFileImport;
    QAction *mnuFileExit;
    QMenu *mnuMedia;
    QAction *mnuSync;
    QAction *mnuMediaFullSync;
    QAction *mnuMediaProfile;
    QAction *mnuMediaFixNames;
    QAction *convertForPlayerAction;
    QAction *mnuMediaFolders;
    QAction *mnuMediaDirectories;
    QMenu *mnuDb;
    QAction *mnuDbEdit;
    QAction *mnuDbReinitialize;
    QMenu *mnuHelp;
    QAction *mnuHelpAbout;

    ScanWindow *scanWindow() const { return scanWindow_; }
    MobileController &mobile() const { return *mobile_; }
    // Import asks for one file with the profile's filter string ("" when the user cancels);
    // an open-file dialog unless a test hands in its own chooser.
    using ImportFileChooser = std::function<QString(QWidget *parent, const QString &filterString)>;
    void setImportFileChooser(ImportFileChooser chooser) { importFileChooser_ = std::move(chooser); }
    // Rewrites Db.txt from Db (after scans, imports, edits and at shutdown).
    void WriteDatabase();
    // Re-scans the media folders and rebuilds the views and the mobile library display
    // (after a tag re-read and a profile change).
    void RebuildLibrary();
    // The browser views as library upkeep sees them.
    LibraryViews &libraryViews();

    // The device profiles from Profiles.txt.
    ProfileList &tProfiles;
    // Makes a profile current and shows its title on the library frame; false for an
    // unknown key, which changes nothing.
    bool SetProfile(const QString &tProfile);
    // The library frame's caption names the profile in force.
    void showProfileTitle();
    // Refreshes the player's space figures and the mobile-library label.
    void UpdateRmtStats();

    // A drive was mounted or unmounted (the drive is its mount point).
    void DriveInserted(const QString &mountPoint, const QString &dType);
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
    void buildControls();
    void buildMenus();
    void connectCommands();

    // Start-up steps.
    bool RunFirstRunChooser();
    void ApplyProfile();
    void CreateWalker();
    void ReadDatabase();
    void FillViews();
    void WatchMediaChange();
    void LoadMobileLibrary();
    void PruneLibrary();
    void ScanMediaFolders();

    // Shutdown steps.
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
    FileTagSource tagReader_;
    // The media-folder scans (the walker DSearch, intake, the folder queue).
    std::unique_ptr<MediaScanner> scanner_;
    QPointer<MediaFoldersWindow> mediaFoldersWindow_;
    bool queueRunPending_ = false;
    ImportFileChooser importFileChooser_;
    // The mobile library frame and the sync (a child QObject of the window).
    MobileController *mobile_ = nullptr;
    // Preview playback; the controls go after the player they drive.
    std::unique_ptr<QtMediaPlayer> player_;
    std::unique_ptr<PlaybackControls> playback_;
};
