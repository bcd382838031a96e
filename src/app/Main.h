#pragma once

#include "discovery/ScanProgress.h"
#include "library/LibraryViews.h"
#include "library/Tracks.h"

#include <QMainWindow>

#include <memory>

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
class LibraryDatabase;
class ScanWnd;

// The main window: it owns the library and the program's subsystems for the whole run,
// runs the start-up sequence, carries the menus and ends the program when it closes.
class Main : public QMainWindow, public LibraryProgress {
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr);
    ~Main() override;

    // The start-up sequence; returns false when the program must end (first-run chooser
    // closed). The caller then exits without showing anything.
    bool Startup();

    // The main window's progress bar.
    void SetCount(qint64 cur, qint64 Max) override;
    void IncCount() override;
    void Hide() override;

    Tracks Db;

    // Controls, named as designed.
    QGroupBox *Frame1;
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
    QGroupBox *Frame2;
    QTreeWidget *RemoteLib;
    QLabel *rmtStats;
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
    QAction *mnuMediaFolders;
    QAction *mnuMediaDirectories;
    QMenu *mnuDb;
    QAction *mnuDbEdit;
    QAction *mnuDbReinitialize;
    QMenu *mnuHelp;
    QAction *mnuHelpAbout;

    ScanWnd *scanWindow() const { return scanWnd_; }
    // Rewrites Db.txt from Db (after scans, imports, edits and at shutdown).
    void WriteDatabase();
    // The browser views as library upkeep sees them.
    LibraryViews &libraryViews();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void connectCommands();

    // Start-up steps.
    void LoadProfiles();
    bool RunFirstRunChooser();
    void ApplyProfile();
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

    void ShowAbout();
    void ToggleFixNames();

    ScanWnd *scanWnd_;
    // Db.txt; exists from the start-up read on, so nothing is written before it was read.
    std::unique_ptr<LibraryDatabase> database_;
    // Stands in until the browser's views are created.
    NullLibraryViews nullViews_;
};
