/*
 * Builds the main window at fixed positions and ties library, browser, playback, device detection,
 * scanning and mobile sync together. The constructor makes the widgets before the helpers that
 * receive pointers to them. Startup then loads profiles and settings, creates the database and
 * scanner, fills the views and only afterwards shows the window. Pruning and scanning follow with
 * events still running, so commands can arrive in the middle of them. Commands that need the
 * scanner check for it, since it does not exist before CreateWalker. Closing the window saves the
 * library and ends the process on the spot.
 */
#include "Main.h"

#include "AboutInfo.h"
#include "DataFolder.h"
#include "EventYield.h"
#include "ProgramState.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "browser/DBEdit.h"
#include "browser/LibraryBrowser.h"
#include "device/DeviceDetector.h"
#include "device/mediaProfile.h"
#include "discovery/ImportDialog.h"
#include "discovery/ImportFilter.h"
#include "discovery/MFolders.h"
#include "discovery/MediaScanner.h"
#include "discovery/ScanWnd.h"
#include "discovery/TagReread.h"
#include "library/LibraryDatabase.h"
#include "platform/LinuxMountTable.h"
#include "platform/LinuxVolumeInfo.h"
#include "platform/MountMonitor.h"
#include "platform/VolumeInfo.h"
#include "playback/PlaybackControls.h"
#include "playback/QtMediaPlayer.h"
#include "sync/MobileController.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

QTreeWidget *makeListView(QWidget *parent, const QStringList &headers)
{
    auto *view = new QTreeWidget(parent);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setHeaderLabels(headers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return view;
}

// Position and size are in twips, given as left, top, width and height within the parent.
QPushButton *makeButton(QWidget *parent, const QString &caption, int l, int t, int w, int h)
{
    auto *button = new QPushButton(caption, parent);
    placeTwips(button, l, t, w, h);
    return button;
}

} // namespace

// deviceActions() is called here before the controls exist. Its lambdas only capture this; they
// reach Frame1 and mobile_, which are set in the body, so they must not run before the constructor
// ends.
Main::Main(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint),
      scanWnd_(new ScanWnd(this)),
      detector_(std::make_unique<DeviceDetector>(program(), tProfiles, deviceActions()))
{
    setWindowTitle(QStringLiteral("Velmora Library"));
    // Must come first: the browser, the playback controls and the mobile controller all take
    // widgets made here.
    buildControls();
    Browser = std::make_unique<LibraryBrowser>(Db, Artist, Album, TrackView, Play);
    player_ = std::make_unique<QtMediaPlayer>();
    playback_ = std::make_unique<PlaybackControls>(
        PlaybackWidgets{Play, StopPlay, Position, PosSlider, MTimer}, *player_,
        [this]() -> std::optional<QString> {
            // Looked up at each call, so playback follows the current selection. A key without a
            // library entry yields no file name.
            const TrackInfo *entry = Db.Item(Browser->FocusedSelectedKey());
            if (!entry)
                return std::nullopt;
            return entry->FileName();
        });
    buildMenus();
    connectCommands();
    // Comes after buildMenus because it also takes menu actions; Sync Media and Full Sync Media
    // are handed over here and get no connection in connectCommands.
    mobile_ = new MobileController(
        Db,
        MobileControls{TrackView, RemoteLib, rmtStats, Add, AddAll, Remove, RemoveAll, SyncBtn,
                       MediaFolders, Import, mnuMedia, mnuFileImport, mnuSync, mnuMediaFullSync},
        this);
    move(twips(3135), twips(3075));
}

// Defined here because unique_ptr needs the complete types of the objects it destroys, and this
// file includes them.
Main::~Main() = default;

// The positions depend on one another, so moving one control means checking its neighbours. In
// both frames the rightmost controls end at 9135: Album at 4680 + 4455, Add at 8160 + 975, SyncBtn
// at 6720 + 2415. The client height is likewise the second frame's 4920 + 2295 plus a margin of
// 120, which makes 7335.
void Main::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(twips(9495), twips(7335));
    setCentralWidget(client);

    Frame1 = new QGroupBox(QStringLiteral("Local Library"), client);
    placeTwips(Frame1, 120, 120, 9255, 4695);
    Artist = makeListView(Frame1, {QStringLiteral("Artist")});
    placeTwips(Artist, 120, 240, 4455, 1695);
    Album = makeListView(Frame1, {QStringLiteral("Album")});
    placeTwips(Album, 4680, 240, 4455, 1695);

    TrackView = new QTreeView(Frame1);
    TrackView->setRootIsDecorated(false);
    TrackView->setUniformRowHeights(true);
    TrackView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TrackView->setSelectionBehavior(QAbstractItemView::SelectRows);
    placeTwips(TrackView, 120, 2040, 9015, 1935);

    ProgBar = new QProgressBar(Frame1);
    ProgBar->setTextVisible(false);
    placeTwips(ProgBar, 6360, 120, 2775, 135);
    ProgBar->hide();

    MediaFolders = makeButton(Frame1, QStringLiteral("&Media Folders"), 120, 4080, 1455, 375);
    Import = makeButton(Frame1, QStringLiteral("&Import Media"), 1680, 4080, 1215, 375);
    Edit = makeButton(Frame1, QStringLiteral("&Edit db"), 3000, 4080, 855, 375);
    Play = makeButton(Frame1, QStringLiteral("Play"), 3960, 4080, 615, 375);
    Position = new QLabel(QStringLiteral("(Position)"), Frame1);
    placeTwips(Position, 4680, 4080, 1215, 255);
    PosSlider = new QSlider(Qt::Horizontal, Frame1);
    placeTwips(PosSlider, 4680, 4320, 1335, 270);
    StopPlay = makeButton(Frame1, QStringLiteral("Stop"), 6120, 4080, 615, 375);
    AddAll = makeButton(Frame1, QStringLiteral("Add All >>"), 7080, 4080, 975, 375);
    Add = makeButton(Frame1, QStringLiteral("&Add >>"), 8160, 4080, 975, 375);

    Frame2 = new QGroupBox(QStringLiteral("Mobile Library"), client);
    placeTwips(Frame2, 120, 4920, 9255, 2295);
    RemoteLib = makeListView(Frame2, {QStringLiteral("Title")});
    placeTwips(RemoteLib, 120, 240, 9015, 1455);
    rmtStats = new QLabel(QStringLiteral("(rmtStats)"), Frame2);
    rmtStats->setWordWrap(true);
    placeTwips(rmtStats, 120, 1680, 2535, 495);
    Remove = makeButton(Frame2, QStringLiteral("<< &Remove"), 4080, 1800, 1095, 375);
    RemoveAll = makeButton(Frame2, QStringLiteral("<< Remove All"), 5280, 1800, 1215, 375);
    SyncBtn = makeButton(Frame2, QStringLiteral("&Sync It"), 6720, 1800, 2415, 375);

    // Only created and set to half a second here; PlaybackControls receives it along with the
    // playback widgets.
    MTimer = new QTimer(this);
    MTimer->setInterval(500);
}

void Main::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileImport = mnuFile->addAction(QStringLiteral("&Import"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("&Exit"));

    mnuMedia = menuBar()->addMenu(QStringLiteral("&Media"));
    mnuSync = mnuMedia->addAction(QStringLiteral("&Sync Media"));
    mnuMediaFullSync = mnuMedia->addAction(QStringLiteral("&Full Sync Media"));
    mnuMedia->addSeparator();
    mnuMediaProfile = mnuMedia->addAction(QStringLiteral("&Choose Media Profile"));
    mnuMediaFixNames = mnuMedia->addAction(QStringLiteral("&Automatically Fix Names"));
    mnuMediaFixNames->setCheckable(true);
    mnuMedia->addSeparator();
    mnuMediaFolders = mnuMedia->addAction(QStringLiteral("&Media Folders"));
    mnuMediaDirectories = mnuMedia->addAction(QStringLiteral("&Directories"));
    mnuMediaDirectories->setVisible(false);

    mnuDb = menuBar()->addMenu(QStringLiteral("&Db"));
    mnuDbEdit = mnuDb->addAction(QStringLiteral("&Edit Db"));
    mnuDbReinitialize = mnuDb->addAction(QStringLiteral("&Re-read ID3 Data"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About"));
}

void Main::connectCommands()
{
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuHelpAbout, &QAction::triggered, this, &Main::ShowAbout);
    // Connected to triggered, which only a user's choice emits, so the setChecked call in Startup
    // does not run ToggleFixNames.
    connect(mnuMediaFixNames, &QAction::triggered, this, &Main::ToggleFixNames);
    // File > Import and Media > Media Folders do what their buttons do.
    connect(mnuFileImport, &QAction::triggered, Import, &QPushButton::click);
    // click() does nothing on a disabled button, so disabling the button also makes its menu item
    // ineffective.
    connect(mnuMediaFolders, &QAction::triggered, MediaFolders, &QPushButton::click);
    connect(mnuDbEdit, &QAction::triggered, Edit, &QPushButton::click);
    connect(Edit, &QPushButton::clicked, this, &Main::EditDb);
    connect(mnuMediaProfile, &QAction::triggered, this, &Main::ChooseMediaProfile);
    connect(MediaFolders, &QPushButton::clicked, this, &Main::OpenMediaFolders);
    connect(Import, &QPushButton::clicked, this, &Main::ImportMedia);
    connect(mnuDbReinitialize, &QAction::triggered, this, &Main::ReinitializeTags);
}

// Returns false only when the first-run chooser was closed without a choice; nothing has been read
// from the database or shown by then. The order matters: profiles are loaded before one is chosen
// or applied, and the scanner exists before anything can ask for a rebuild or scan.
bool Main::Startup()
{
    ProgramState &state = program();
    Position->setText(QString());
    LoadProfiles();
    SettingsStore::ReadSettings(state);
    mnuMediaFixNames->setChecked(SettingsStore::FixNamesChecked(state));
    if (state.RemoteProfile.isEmpty() && !RunFirstRunChooser())
        return false;
    ApplyProfile();
    CreateWalker();

    // The small scan window reports progress here, because the main window stays hidden until the
    // views are filled.
    scanWnd_->ScanStart(false);
    scanWnd_->SetCaption(QStringLiteral("Reading DB.\r\nPlease Wait..."));
    ReadDatabase();
    scanWnd_->SetCaption(QStringLiteral("Creating Library.\r\nPlease Wait..."));
    FillViews();
    scanWnd_->ScanStop();
    show();
    // From here on a drive event can reach the detector, whose actions may rebuild the library, so
    // the scanner and the filled views have to be in place.
    WatchMediaChange();

    LoadMobileLibrary();
    PruneLibrary();
    ScanMediaFolders();
    return true;
}

void Main::LoadProfiles()
{
    tProfiles.LoadProfiles(dataFile(QStringLiteral("Profiles.txt")));
}

bool Main::RunFirstRunChooser()
{
    // Start-up waits here, with events running, until the chooser closes.
    mediaProfile *chooser = createChooser();
    QEventLoop wait;
    // The chooser deletes itself on closing, so after the wait the outcome is read from the
    // program state and not from the chooser.
    connect(chooser, &mediaProfile::Closed, &wait, &QEventLoop::quit);
    chooser->FirstTimeRun();
    wait.exec();
    // Still pending: the chooser was closed without a choice, and the program ends.
    return !program().FirstRunPending;
}

void Main::ApplyProfile()
{
    ProgramState &state = program();
    SetProfile(state.RemoteProfile);
    state.ClusterSize = ClusterSizeOf(state.RemoteDrive);
}

void Main::CreateWalker()
{
    // Created first, because the scanner is given a reference to it and must not outlive it.
    database_ = std::make_unique<LibraryDatabase>(dataFile(QStringLiteral("Db.txt")));
    scanner_ = std::make_unique<MediaScanner>(Db, *database_, libraryViews(), *this, tagReader_,
                                              dataFile(QStringLiteral("MediaFolders.txt")),
                                              yieldToEvents);
}

void Main::ReadDatabase()
{
    database_->ReadDatabase(Db, libraryViews(), yieldToEvents);
}

void Main::FillViews()
{
    Browser->ShowAllMedia();
}

void Main::WatchMediaChange()
{
    monitor_ = new MountMonitor(LinuxMountTable::instance(), LinuxVolumeInfo::instance(), this);
    // Both signals are connected before Start, so no change reported by the monitor is missed.
    connect(monitor_, &MountMonitor::DriveInserted, this, &Main::DriveInserted);
    connect(monitor_, &MountMonitor::DriveRemoved, this, &Main::DriveRemoved);
    monitor_->Start();
}

void Main::LoadMobileLibrary()
{
    mobile_->LoadMobileLibrary();
}

void Main::PruneLibrary()
{
    if (database_)
        database_->PruneLibrary(Db, libraryViews(), *this, yieldToEvents);
}

void Main::ScanMediaFolders()
{
    // Needs CreateWalker to have run; unlike the user commands, this start-up step does not check
    // for a scanner.
    scanner_->ReadMediaFolders();
}

void Main::CancelWalker()
{
    if (scanner_)
        scanner_->CancelWalker();
}

void Main::ReleaseMedia()
{
    if (player_)
        player_->ReleaseMedia();
}

void Main::UnwatchMediaChange()
{
    if (monitor_)
        monitor_->Stop();
}

void Main::WriteDatabase()
{
    if (database_)
        database_->WriteDatabase(Db);
}

LibraryViews &Main::libraryViews()
{
    return *Browser;
}

// On failure the frame keeps its previous title. The new title is read only after the switch, when
// CurrentProfile belongs to the new profile.
bool Main::SetProfile(const QString &tProfile)
{
    if (!tProfiles.SetProfile(program(), tProfile))
        return false;
    Frame1->setTitle(QStringLiteral("Local Library - ") + program().CurrentProfile->Title);
    return true;
}

void Main::UpdateRmtStats()
{
    mobile_->UpdateRmtStats();
}

void Main::DriveInserted(const QString &dLetter, const QString &dType)
{
    detector_->DriveInserted(dLetter, dType);
}

void Main::DriveRemoved(const QString &dLetter)
{
    detector_->DriveRemoved(dLetter);
}

void Main::DetectProfile()
{
    detector_->DetectProfile();
}

DeviceActions Main::deviceActions()
{
    // The entries are matched by position. The last three take no arguments and return nothing, so
    // the compiler may not notice if two of them are swapped.
    return DeviceActions{
        [this](const QString &key) { return SetProfile(key); },
        [] { SettingsStore::WriteSettings(program()); },
        [this] { RebuildLibrary(); },
        [this] { UpdateRmtStats(); },
    };
}

// Overwrites chooser_, so the caller must first make sure that no chooser is open. The caller also
// decides how the new one opens: FirstTimeRun at first start, PopulateProfileList from the menu.
mediaProfile *Main::createChooser()
{
    chooser_ = new mediaProfile(program(), tProfiles, deviceActions(), PlayerVolume().RemovableMountPoints(), this);
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    return chooser_;
}

void Main::ChooseMediaProfile()
{
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    createChooser()->PopulateProfileList();
}

void Main::RebuildLibrary()
{
    // The first-run chooser holds this action too, at a time when there is no scanner yet; the
    // call then does nothing.
    if (scanner_)
        scanner_->RebuildLibrary(*scanWnd_, [this] { ReloadDefaultMobileLibrary(); });
}

void Main::ReloadDefaultMobileLibrary()
{
    mobile_->ReloadDefault();
}

void Main::OpenMediaFolders()
{
    if (!scanner_)
        return;
    if (!mediaFoldersWindow_) {
        // The window only reports a folder. Queueing it and starting the run happen here, so the
        // scan does not depend on the window staying open.
        mediaFoldersWindow_ = new MFolders(scanner_->mediaFolders(), [this](const QString &folder) {
            scanner_->QueueFolder(folder);
            RequestQueueRun();
        }, this);
        mediaFoldersWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    mediaFoldersWindow_->show();
    mediaFoldersWindow_->raise();
    mediaFoldersWindow_->activateWindow();
}

void Main::RequestQueueRun()
{
    // The run starts from the event loop, not inside the window's click handler, so the
    // window can close while the scan goes on. A running scan reaches the folder in turn.
    if (scanner_->Scanning() || queueRunPending_)
        return;
    // Combines requests: three folders added before the event loop gets its turn are queued three
    // times but start one run.
    queueRunPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the run and not after it, because the run can take long and processes
        // events; from then on Scanning() holds back further requests.
        queueRunPending_ = false;
        // Checked again, because another scan may have started between the request and this call.
        if (!scanner_->Scanning())
            scanner_->ProcessFolderQueue();
    });
}

void Main::ImportMedia()
{
    if (!scanner_)
        return;
    const ProgramState &state = program();
    const QString file = ImportDialog::ChooseFile(
        this, ImportFilter::FilterString(state.AudioFilter, state.VideoFilter));
    // An empty name means that the user chose no file; views and database stay untouched.
    if (file.isEmpty())
        return;
    // The result is not examined, so the views are refilled and the database is written even if
    // the import added nothing.
    scanner_->ImportFile(file);
    FillViews();
    WriteDatabase();
}

void Main::ReinitializeTags()
{
    if (!scanner_)
        return;
    // A cancelled run ends with a message and without a rebuild. Otherwise the rebuild follows in
    // the same scan window, so that the lists show the values just read.
    if (TagReread::Run(Db, tagReader_, *scanWnd_) == TagReread::Outcome::Cancelled) {
        QMessageBox::information(this, TagReread::CancelledTitle(), TagReread::CancelledText());
        return;
    }
    RebuildLibrary();
}

// The scan is cancelled and the player released before the database is written. Since _Exit runs
// no destructors and no exit handlers, whatever has to be kept must be saved above it.
void Main::closeEvent(QCloseEvent *event)
{
    CancelWalker();
    ReleaseMedia();
    UnwatchMediaChange();
    WriteDatabase();
    event->accept();
    // End at once: a scan loop suspended further down the call chain must never resume.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Scales counts beyond int so that the bar can hold them. For Max 2,147,483,648 the divisor is 1 +
// 1 = 2 and the range ends at 1,073,741,824; cur 1,000,000,000 becomes 500,000,000. At
// 2,147,483,647 or below the divisor stays 1. cur is limited to the range first, so 12 of 10 shows
// as 10.
void Main::SetCount(qint64 cur, qint64 Max)
{
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    const qint64 divisor = Max > kLimit ? Max / kLimit + 1 : 1;
    ProgBar->setRange(0, static_cast<int>(Max / divisor));
    ProgBar->setValue(static_cast<int>(qBound<qint64>(0, cur, Max) / divisor));
    ProgBar->show();
}

void Main::IncCount()
{
    // At the maximum, further steps are ignored, so extra calls leave a full bar. SetCount must
    // have set the range beforehand.
    if (ProgBar->value() < ProgBar->maximum())
        ProgBar->setValue(ProgBar->value() + 1);
}

// Hides only the progress bar; the window itself is hidden by QWidget's hide().
void Main::Hide()
{
    ProgBar->hide();
}

void Main::EditDb()
{
    // One editor at a time: a new edit command discards the open one.
    if (dbEdit_)
        dbEdit_->close();
    // The editor saves through this callback, which keeps the database object private to the main
    // window.
    dbEdit_ = DBEdit::EditSelection(*Browser, [this] { WriteDatabase(); }, this);
}

void Main::ShowAbout()
{
    QMessageBox::information(this, AboutInfo::Title(), AboutInfo::Text());
}

void Main::ToggleFixNames()
{
    // Qt flips the check mark before it emits triggered, so isChecked() already gives the new
    // state.
    SettingsStore::SetFixNames(program(), mnuMediaFixNames->isChecked());
}
