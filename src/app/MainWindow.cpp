/*
 * Builds the library window, wires its panels, menus and subsystems together, and drives the
 * program from start-up to exit. The constructor only makes and connects objects; Startup reads
 * the settings, settles the profile, shows the window and starts a chain of jobs in which the end
 * of the load starts the check and the end of the check starts the media folder scan. Scans,
 * imports and edits save through WriteDatabase, which does nothing until the load has ended.
 * Closing stops a running sync first, then cancels the jobs, finishes the last write and ends the
 * process.
 */
#include "MainWindow.h"

#include "jobs/Job.h"
#include "app/EntryEditor.h"
#include "browser/LibraryBrowser.h"
#include "app/LibraryPanel.h"
#include "device/DeviceDetector.h"
#include "app/ProfileChooser.h"
#include "discovery/ImportDialog.h"
#include "discovery/ImportFilter.h"
#include "app/MediaFoldersWindow.h"
#include "discovery/MediaScanner.h"
#include "app/ScanWindow.h"
#include "discovery/TagReread.h"
#include "discovery/TagRereadJob.h"
#include "library/DatabaseWriter.h"
#include "library/LibraryCheckJob.h"
#include "library/LibraryLoadJob.h"
#include "platform/MountMonitor.h"
#include "platform/VolumeInfo.h"
#include "playback/PlaybackControls.h"
#include "app/PreviewBar.h"
#include "playback/QtMediaPlayer.h"
#include "session/AboutInfo.h"
#include "session/SettingsStore.h"
#include "sync/CardQuestion.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "app/MobilePanel.h"
#include "sync/SyncEngine.h"
#include "app/SyncWindow.h"
#include "widgets/WindowSize.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The designed size without the title bar (10035 x 7320 twips) and first place (3135, 3075
// twips).
constexpr QSize kDesignedSize(669, 465);
// At 15 twips to the pixel: 3135 / 15 = 209 and 3075 / 15 = 205.
constexpr QPoint kDesignedPlace(209, 205);

} // namespace

// Db and profiles are references into session_, so session_ has to be built before them.
// deviceActions() runs here while the panels, Browser and mobile_ are still unmade; that works
// because its closures capture only this and look the members up when called, so the detector must
// not be used before buildPanels has run.
MainWindow::MainWindow(const QString &dataFolder, const PlatformServices &platform, QWidget *parent)
    : QMainWindow(parent),
      session_(dataFolder), Db(session_.Db), profiles(session_.profiles), platform_(platform),
      scanWindow_(new ScanWindow(this)),
      detector_(std::make_unique<DeviceDetector>(session_.profile, session_.profiles, deviceActions())),
      writer_(std::make_unique<DatabaseWriter>(session_.Db)), importFileChooser_(&ImportDialog::ChooseFile)
{
    setWindowTitle(QStringLiteral("Velmora Library"));
    player_ = std::make_unique<QtMediaPlayer>();
    // The closure names the file to play: the entry of the focused selected row, or nullopt when
    // no entry matches. It reads Browser at the time of the call, since Browser is made later, in
    // buildPanels.
    playback_ = std::make_unique<PlaybackControls>(*player_, [this]() -> std::optional<QString> {
        const TrackInfo *entry = Db.Item(Browser->FocusedSelectedKey());
        if (!entry)
            return std::nullopt;
        return entry->FileName();
    });
    // The order matters: the menus and the connections take the raw addresses of mobile_, the
    // panels and the sync window, which exist only once buildPanels has returned.
    buildPanels();
    buildMenus();
    connectPanels();
    setUpMobileQuestions();
    resizeToDesigned(this, kDesignedSize);
    move(kDesignedPlace);
}

// Defined here, where the member types are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
MainWindow::~MainWindow() = default;

void MainWindow::buildPanels()
{
    // Made in the designed tab order: the library panel (with the preview bar in its button
    // row), then the mobile library panel.
    auto *client = new QWidget(this);
    setCentralWidget(client);
    auto previewBar = std::make_unique<PreviewBar>(*playback_);
    // The address is kept before the move below hands ownership to the library panel; previewBar_
    // itself owns nothing.
    previewBar_ = previewBar.get();
    libraryPanel_ = new LibraryPanel(std::move(previewBar), client);
    Browser = std::make_unique<LibraryBrowser>(Db, session_.profile, *libraryPanel_);
    libraryPanel_->ShowBrowser(*Browser);
    syncWindow_ = new SyncWindow(this);
    // The controller works with the browser's selection and the sync window, so both must exist
    // first.
    mobile_ = std::make_unique<MobileController>(Db, session_.profile, session_.DataFolder(),
                                                 Browser->Selection(), *syncWindow_, platform_);
    auto *mobilePanel = new MobilePanel(*mobile_, client);

    auto *frames = new QVBoxLayout(client);
    // The two numbers are stretch factors, not pixels: 4695 to 2295 gives the library panel about
    // two thirds of the height to share out and the mobile panel one third.
    frames->addWidget(libraryPanel_, 4695);
    frames->addWidget(mobilePanel, 2295);
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    fileImportAction_ = file->addAction(QStringLiteral("&Import"));
    connect(fileImportAction_, &QAction::triggered, this, &MainWindow::ImportMedia);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);

    mediaMenu_ = menuBar()->addMenu(QStringLiteral("&Media"));
    syncAction_ = mediaMenu_->addAction(QStringLiteral("&Sync Media"));
    connect(syncAction_, &QAction::triggered, mobile_.get(), [this] { mobile_->SyncIt(); });
    fullSyncAction_ = mediaMenu_->addAction(QStringLiteral("&Full Sync Media"));
    connect(fullSyncAction_, &QAction::triggered, mobile_.get(), [this] { mobile_->FullSync(); });
    mediaMenu_->addSeparator();
    connect(mediaMenu_->addAction(QStringLiteral("&Choose Media Profile")), &QAction::triggered,
            this, &MainWindow::ChooseMediaProfile);
    fixNamesAction_ = mediaMenu_->addAction(QStringLiteral("&Automatically Fix Names"));
    fixNamesAction_->setCheckable(true);
    // Connected to triggered, which setChecked does not emit, so Startup can tick this item and
    // the next from the settings without running the toggle handlers.
    connect(fixNamesAction_, &QAction::triggered, this, &MainWindow::ToggleFixNames);
    convertForPlayerAction_ = mediaMenu_->addAction(QStringLiteral("Convert for the &player"));
    convertForPlayerAction_->setCheckable(true);
    connect(convertForPlayerAction_, &QAction::triggered, this, &MainWindow::ToggleConvertForPlayer);
    mediaMenu_->addSeparator();
    connect(mediaMenu_->addAction(QStringLiteral("&Media Folders")), &QAction::triggered, this,
            &MainWindow::OpenMediaFolders);
    mediaMenu_->addAction(QStringLiteral("&Directories"))->setVisible(false);

    QMenu *db = menuBar()->addMenu(QStringLiteral("&Db"));
    connect(db->addAction(QStringLiteral("&Edit Db")), &QAction::triggered, this, &MainWindow::EditDb);
    connect(db->addAction(QStringLiteral("&Re-read ID3 Data")), &QAction::triggered, this,
            &MainWindow::ReinitializeTags);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::connectPanels()
{
    connect(libraryPanel_, &LibraryPanel::mediaFoldersClicked, this, &MainWindow::OpenMediaFolders);
    connect(libraryPanel_, &LibraryPanel::importClicked, this, &MainWindow::ImportMedia);
    connect(libraryPanel_, &LibraryPanel::editClicked, this, &MainWindow::EditDb);
    connect(libraryPanel_, &LibraryPanel::addAllClicked, mobile_.get(), &MobileController::AddAll);
    connect(libraryPanel_, &LibraryPanel::addClicked, mobile_.get(), &MobileController::Add);
    connect(Browser.get(), &LibraryBrowser::playEnabled, previewBar_, &PreviewBar::SetPlayEnabled);
    connect(syncWindow_, &SyncWindow::cancelRequested, mobile_.get(), &MobileController::CancelSync);
    // The sync's lock reaches the library panel and the menus; the mobile panel follows it
    // by itself.
    connect(mobile_.get(), &MobileController::syncLockChanged, libraryPanel_, &LibraryPanel::SetSyncLocked);
    connect(mobile_.get(), &MobileController::syncLockChanged, this, &MainWindow::lockMenus);
}

void MainWindow::setUpMobileQuestions()
{
    mobile_->showMessage = [this](const QString &text) {
        QMessageBox::warning(this, QStringLiteral("Velmora"), text);
    };
    // No is the default button and only Yes gives true, so a stray Enter leaves the sync running.
    mobile_->askStopSync = [this] {
        return QMessageBox::question(this, QStringLiteral("Velmora"), MobileController::StopSyncQuestion,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    mobile_->SetCardQuestion([this] { return CardQuestion::Ask(this); });
}

void MainWindow::lockMenus(bool locked)
{
    mediaMenu_->setEnabled(!locked);
    mediaMenu_->menuAction()->setEnabled(!locked);
    // Import sits in the File menu, which stays open during a sync so that Exit can be reached; it
    // is therefore locked by itself.
    for (QAction *action : {fileImportAction_, syncAction_, fullSyncAction_})
        action->setEnabled(!locked);
}

bool MainWindow::Startup()
{
    previewBar_->ClearPosition();
    // Profiles and settings come first: the ticks below and the test for a first run, an empty
    // RemoteProfile, depend on them.
    session_.LoadProfiles();
    session_.ReadSettings();
    fixNamesAction_->setChecked(SettingsStore::FixNamesChecked(session_.settings));
    convertForPlayerAction_->setChecked(SettingsStore::ConvertForPlayerChecked(session_.settings));
    if (session_.settings.RemoteProfile.isEmpty() && !RunFirstRunChooser())
        return false;
    ApplyProfile();
    CreateWalker();

    RestoreWindowLayout();
    show();
    // The scan window stays up from here until DatabaseLoaded calls ScanStop.
    scanWindow_->ScanStart(false);
    scanWindow_->SetCaption(QStringLiteral("Reading DB.\r\nPlease Wait..."));
    WatchMediaChange();
    // The rest follows the jobs: DatabaseLoaded, then LibraryChecked.
    ReadDatabase();
    // True means only that the start-up was set going; the library may still be empty. StartupDone
    // tells when the rest has ended.
    return true;
}

bool MainWindow::RunFirstRunChooser()
{
    // Start-up waits here, with events running, until the chooser closes.
    session_.settings.FirstRunPending = true;
    // The chooser deletes itself on closing, so this pointer must not be used once the wait below
    // has ended.
    ProfileChooser *chooser = createChooser();
    QEventLoop wait;
    // The loop is also the context object of the connection, which therefore ends with it; the
    // captured reference cannot outlive the local it refers to. FirstRunPending was set beforehand
    // and only an accepted close clears it.
    connect(chooser, &ProfileChooser::Closed, &wait, [this, &wait](bool accepted) {
        if (accepted)
            session_.settings.FirstRunPending = false;
        wait.quit();
    });
    chooser->FirstTimeRun();
    wait.exec();
    // Still pending: the chooser was closed without a choice, and the program ends.
    return !session_.settings.FirstRunPending;
}

void MainWindow::ApplyProfile()
{
    session_.ApplyProfile();
    showProfileTitle();
}

void MainWindow::CreateWalker()
{
    // The window passes itself as the progress display and WriteDatabase as the way to save, so
    // the scanner's writes obey the same databaseRead_ rule as the others. Until this has run
    // scanner_ is null, which is why the commands that use it test it first.
    scanner_ = std::make_unique<MediaScanner>(
        Db, *this, tagReader_, session_.profile, session_.settings.FixNames,
        session_.DataFile(QStringLiteral("MediaFolders.txt")), [this] { WriteDatabase(); });
}

void MainWindow::ReadDatabase()
{
    loadJob_ = std::make_unique<LibraryLoadJob>(Db, session_.settings.FixNames);
    // Connected before Start so that the end of the job cannot be missed.
    connect(loadJob_.get(), &LibraryLoadJob::Loaded, this, &MainWindow::DatabaseLoaded);
    loadJob_->Start();
}

void MainWindow::DatabaseLoaded()
{
    databaseUnreadable_ = loadJob_->Result() == LibraryStore::ReadResult::Unreadable;
    // From here on WriteDatabase passes requests to the writer, and closing the window waits for
    // the last write.
    databaseRead_ = true;
    scanWindow_->SetCaption(QStringLiteral("Creating Library.\r\nPlease Wait..."));
    // The views may still be filling when this returns, so StartupDone asks the browser as well as
    // startupDone_.
    Browser->ShowAllMediaInSteps();
    scanWindow_->ScanStop();
    LoadMobileLibrary();
    // Started ahead of the warning below, because the message box holds this method until the user
    // closes it.
    PruneLibrary();
    if (databaseUnreadable_)
        QMessageBox::warning(this, QStringLiteral("Velmora"), LibraryStore::UnreadableMessage(Db.DatabasePath()));
}

void MainWindow::FillViews()
{
    Browser->ShowAllMedia();
}

void MainWindow::WatchMediaChange()
{
    monitor_ = new MountMonitor(platform_.Mounts, platform_.Volumes, this);
    connect(monitor_, &MountMonitor::DriveInserted, this, &MainWindow::DriveInserted);
    connect(monitor_, &MountMonitor::DriveRemoved, this, &MainWindow::DriveRemoved);
    monitor_->Start();
}

void MainWindow::LoadMobileLibrary()
{
    mobile_->LoadMobileLibrary();
}

void MainWindow::PruneLibrary()
{
    if (!databaseRead_)
        return;
    // The check asks every file its size and time; a sync soon after takes those answers.
    const auto checkedAt = std::chrono::steady_clock::now();
    // Switched on before the job starts, so that the times it finds are there for the sync to ask
    // for.
    Db.KeepFileTimes(true);
    const LibraryStore &db = Db;
    // The time stamp was taken before the check began, so no answer from this check is older than
    // it claims. The sync engine keeps the callback after this method returns; db is captured as a
    // reference to the store itself, which lives as long as the window.
    mobile_->engine().SetCheckedTimes(
        [&db](const TrackInfo &track) {
            return db.ReadShared([&track](const LibraryStore &store) { return store.CheckedFileTime(track); });
        },
        checkedAt);
    checkJob_ = std::make_unique<LibraryCheckJob>(Db);
    connect(checkJob_.get(), &Job::Progress, this, &MainWindow::SetCount);
    connect(checkJob_.get(), &LibraryCheckJob::Checked, this, &MainWindow::LibraryChecked);
    checkJob_->Start();
}

void MainWindow::LibraryChecked()
{
    // The selection's size was worked out before the check knew the files' sizes.
    UpdateRmtStats();
    // Db.txt is rewritten only if the check calls for it; the folder scan follows in either case.
    if (checkJob_->WriteNeeded())
        WriteDatabase();
    ScanMediaFolders();
}

bool MainWindow::StartupDone() const
{
    // Both parts are needed: the scans can go idle while the browser is still adding rows, and the
    // browser can finish long before the scans do.
    return startupDone_ && !Browser->Filling();
}

void MainWindow::ScanMediaFolders()
{
    scanner_->ReadMediaFolders();
    // The flag is set when the scanner reports itself idle, not when this method returns.
    scanner_->WhenIdle([this] { startupDone_ = true; });
}

void MainWindow::CancelLibraryJobs()
{
    // Requests only: a job held up in a slow read must not keep the program from ending.
    for (Job *job : std::initializer_list<Job *>{loadJob_.get(), checkJob_.get(), rereadJob_.get()}) {
        // Each pointer may be null: the load and check jobs are made during start-up, the re-read
        // job only on the user's command.
        if (job)
            job->Cancel();
    }
}

void MainWindow::CancelWalker()
{
    if (scanner_)
        scanner_->CancelWalker();
}

void MainWindow::ReleaseMedia()
{
    if (player_)
        player_->ReleaseMedia();
}

void MainWindow::UnwatchMediaChange()
{
    if (monitor_)
        monitor_->Stop();
}

void MainWindow::WriteDatabase()
{
    // A request made before the library was read is dropped, not kept for later; otherwise a
    // half-loaded library could replace the file.
    if (databaseRead_)
        writer_->Request();
}

bool MainWindow::DatabaseWriting() const
{
    return writer_->Busy();
}

bool MainWindow::SetProfile(const QString &profileKey)
{
    if (!session_.SetProfile(profileKey))
        return false;
    showProfileTitle();
    return true;
}

void MainWindow::showProfileTitle()
{
    // Without a current profile the caption keeps its former text.
    if (const DeviceProfile *profile = session_.profile.Profile())
        libraryPanel_->ShowProfileTitle(profile->Title);
}

void MainWindow::UpdateRmtStats()
{
    mobile_->UpdateRmtStats();
}

void MainWindow::DriveInserted(const QString &mountPoint, const QString &driveType)
{
    detector_->DriveInserted(mountPoint, driveType);
}

void MainWindow::DriveRemoved(const QString &mountPoint)
{
    detector_->DriveRemoved(mountPoint);
}

void MainWindow::DetectProfile()
{
    detector_->DetectProfile();
}

DeviceActions MainWindow::deviceActions()
{
    // The callbacks are matched by position, so their order must follow DeviceActions. The
    // detector and each chooser get their own set, all acting on this window.
    return DeviceActions{
        [this](const QString &key, const QString &remoteDrive) {
            // A refused choice leaves the title as it was and passes the failure back to the
            // caller.
            if (!session_.ChooseProfile(key, remoteDrive))
                return false;
            showProfileTitle();
            return true;
        },
        [this] { session_.WriteSettings(); },
        [this] { RebuildLibrary(); },
        [this] { mobile_->library().ForgetCard(); },
        [this] { UpdateRmtStats(); },
    };
}

ProfileChooser *MainWindow::createChooser()
{
    chooser_ = new ProfileChooser(session_.profile, session_.settings.RemoteProfile, profiles,
                                  deviceActions(),
                                  PlayerVolume(platform_, session_.DataFolder()).RemovableVolumes(), this);
    // chooser_ is a QPointer and turns null when the closed chooser is deleted, so the next
    // command makes a new one.
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    return chooser_;
}

void MainWindow::ChooseMediaProfile()
{
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    createChooser()->PopulateProfileList();
}

void MainWindow::RebuildLibrary()
{
    // The first-run chooser already holds this action while scanner_ is still null; there is
    // nothing to scan again then.
    if (!scanner_)
        return;
    // The closure is the rest of the rebuild, left to the scanner to run. The artists are listed
    // anew, and the album and track lists are cleared because they showed the old contents.
    scanner_->RebuildLibrary(*scanWindow_, [this] {
        Browser->PopulateArtists();
        Browser->ClearAlbumsAndTracks();
        ReloadDefaultMobileLibrary();
    });
}

void MainWindow::ReloadDefaultMobileLibrary()
{
    mobile_->ReloadDefault();
}

void MainWindow::OpenMediaFolders()
{
    if (!scanner_)
        return;
    if (!mediaFoldersWindow_) {
        // The window works on the scanner's own folder file. Adding a folder queues it first and
        // then asks for a run, so the run finds it in the queue.
        mediaFoldersWindow_ = new MediaFoldersWindow(scanner_->mediaFolders(), [this](const QString &folder) {
            scanner_->QueueFolder(folder);
            RequestQueueRun();
        }, this);
        mediaFoldersWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    mediaFoldersWindow_->show();
    mediaFoldersWindow_->raise();
    mediaFoldersWindow_->activateWindow();
}

void MainWindow::RequestQueueRun()
{
    // The run starts from the event loop, not inside the window's click handler, so the
    // window can close while the scan goes on. A running scan reaches the folder in turn.
    if (scanner_->Scanning() || queueRunPending_)
        return;
    // Several folders added before the event loop gets its turn share one timer: the first sets
    // the flag, the others return above and are found in the queue.
    queueRunPending_ = true;
    QTimer::singleShot(0, this, [this] {
        queueRunPending_ = false;
        // Asked again because a scan may have started between the request and this call; that scan
        // takes the queued folder itself.
        if (!scanner_->Scanning())
            scanner_->ProcessFolderQueue();
    });
}

void MainWindow::ImportMedia()
{
    if (!scanner_)
        return;
    const ActiveProfile &profile = session_.profile;
    const QString file = importFileChooser_(
        this, ImportFilter::FilterString(profile.AudioFilter(), profile.VideoFilter()));
    // An empty name means the user cancelled; neither the library nor Db.txt is touched.
    if (file.isEmpty())
        return;
    scanner_->ImportFile(file);
    FillViews();
    WriteDatabase();
}

void MainWindow::ReinitializeTags()
{
    // One re-read at a time: assigning a new job below destroys the former one, which must not be
    // running.
    if (!scanner_ || (rereadJob_ && rereadJob_->Running()))
        return;
    rereadJob_ = std::make_unique<TagRereadJob>(Db, session_.profile, session_.settings.FixNames, tagReader_,
                                                *scanWindow_);
    // A cancelled re-read ends with a message and no rebuild; a completed one rebuilds the library
    // and its views.
    connect(rereadJob_.get(), &Job::Finished, this, [this] {
        if (rereadJob_->CancelRequested()) {
            QMessageBox::information(this, TagReread::CancelledTitle(), TagReread::CancelledText());
            return;
        }
        RebuildLibrary();
    });
    rereadJob_->Start();
}

void MainWindow::RestoreWindowLayout()
{
    // Empty when no layout has been saved yet; the designed size and place set by the constructor
    // then stand. Startup calls this before show, so the window does not jump.
    const QByteArray geometry = SettingsStore::ReadWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    libraryPanel_->RestoreColumnWidths(SettingsStore::ReadTrackColumnWidths());
}

void MainWindow::SaveWindowLayout()
{
    SettingsStore::WriteWindowLayout(saveGeometry(), libraryPanel_->ColumnWidths());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting mid-sync stops the sync as Cancel does (its partial file removed, the player
    // flushed); the program ends once the sync has unwound.
    if (mobile_->SyncRunning()) {
        event->ignore();
        // The callback closes the window again once the sync has stopped, and that second pass
        // finds no sync running and goes on to the steps below.
        mobile_->StopSyncAndThen([this] { close(); });
        return;
    }
    // The layout is saved first, while the window and its columns are still intact. The jobs and
    // scans are told to stop before the last write is finished.
    SaveWindowLayout();
    CancelLibraryJobs();
    CancelWalker();
    ReleaseMedia();
    UnwatchMediaChange();
    // The last write completes here; a library still loading is never written.
    if (databaseRead_)
        writer_->Finish();
    event->accept();
    // End at once: a scan loop suspended further down the call chain must never resume.
    std::fflush(nullptr);
    // _Exit runs no destructors and no exit handlers and flushes no streams, so whatever has to
    // reach the disk must be done above this line.
    std::_Exit(0);
}

void MainWindow::SetCount(qint64 done, qint64 total)
{
    libraryPanel_->ShowProgress(done, total);
}

void MainWindow::IncCount()
{
    libraryPanel_->StepProgress();
}

void MainWindow::Hide()
{
    libraryPanel_->HideProgress();
}

void MainWindow::EditDb()
{
    // One editor at a time: a new edit command discards the open one.
    if (entryEditor_)
        entryEditor_->close();
    // entryEditor_ is a QPointer, so it reads null after the editor has been deleted and the test
    // above stays valid. The editor saves through the callback.
    entryEditor_ = EntryEditor::EditSelection(Db, *Browser, [this] { WriteDatabase(); }, this);
}

void MainWindow::ShowAbout()
{
    QMessageBox::information(this, AboutInfo::Title(), AboutInfo::Text());
}

void MainWindow::ToggleFixNames()
{
    // Only the setting changes; unlike ToggleConvertForPlayer, this starts no new scan.
    SettingsStore::SetFixNames(session_.settings, fixNamesAction_->isChecked());
}

void MainWindow::ToggleConvertForPlayer()
{
    const bool convert = convertForPlayerAction_->isChecked();
    SettingsStore::SetConvertForPlayer(session_.settings, convert);
    // The active profile must change before the rebuild, which scans with it; the stored setting
    // alone would not affect that scan. The space figures are refreshed last.
    session_.profile.SetConvertForPlayer(convert);
    RebuildLibrary();
    UpdateRmtStats();
}
