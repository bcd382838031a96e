#include "MainWindow.h"

#include "EventYield.h"
#include "browser/EntryEditor.h"
#include "browser/LibraryBrowser.h"
#include "device/DeviceDetector.h"
#include "device/ProfileChooser.h"
#include "discovery/ImportDialog.h"
#include "discovery/ImportFilter.h"
#include "discovery/MediaFoldersWindow.h"
#include "discovery/MediaScanner.h"
#include "discovery/ScanWindow.h"
#include "discovery/TagReread.h"
#include "platform/MountMonitor.h"
#include "platform/VolumeInfo.h"
#include "playback/PlaybackControls.h"
#include "playback/QtMediaPlayer.h"
#include "session/AboutInfo.h"
#include "session/SettingsStore.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "widgets/WindowSize.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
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
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The designed size without the title bar (10035 x 7320 twips) and first place (3135, 3075
// twips).
constexpr QSize kDesignedSize(669, 465);
constexpr QPoint kDesignedPlace(209, 205);

QTreeWidget *makeListView(QWidget *parent, const QStringList &headers)
{
    auto *view = new QTreeWidget(parent);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setHeaderLabels(headers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return view;
}

QPushButton *makeButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The widest button of the row sets the width of all, as the designed row of equal buttons.
void sameWidth(std::initializer_list<QPushButton *> buttons)
{
    int width = 0;
    for (QPushButton *button : buttons)
        width = std::max(width, button->sizeHint().width());
    for (QPushButton *button : buttons)
        button->setMinimumWidth(width);
}

} // namespace

MainWindow::MainWindow(const QString &dataFolder, const PlatformServices &platform, QWidget *parent)
    : QMainWindow(parent),
      session_(dataFolder), Db(session_.Db), tProfiles(session_.tProfiles), platform_(platform),
      scanWindow_(new ScanWindow(yieldToEvents, this)),
      detector_(std::make_unique<DeviceDetector>(session_.profile, session_.tProfiles, deviceActions())),
      importFileChooser_(&ImportDialog::ChooseFile)
{
    setWindowTitle(QStringLiteral("Velmora Library"));
    buildControls();
    Browser = std::make_unique<LibraryBrowser>(Db, session_.profile, Artist, Album, TrackView, Play);
    player_ = std::make_unique<QtMediaPlayer>();
    playback_ = std::make_unique<PlaybackControls>(
        PlaybackWidgets{Play, StopPlay, Position, PosSlider, MTimer}, *player_,
        [this]() -> std::optional<QString> {
            const TrackInfo *entry = Db.Item(Browser->FocusedSelectedKey());
            if (!entry)
                return std::nullopt;
            return entry->FileName();
        });
    buildMenus();
    connectCommands();
    mobile_ = new MobileController(
        Db, session_.profile, session_.DataFolder(),
        MobileControls{TrackView, RemoteLib, spaceLabel, Add, AddAll, Remove, RemoveAll, SyncBtn,
                       MediaFolders, Import, mnuMedia, mnuFileImport, mnuSync, mnuMediaFullSync},
        platform_, yieldToEvents, this);
    resizeToDesigned(this, kDesignedSize);
    move(kDesignedPlace);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    // Created in the designed tab order; the layouts keep the designed arrangement.
    auto *client = new QWidget(this);
    setCentralWidget(client);

    libraryFrame = new QGroupBox(QStringLiteral("Local Library"), client);
    Artist = makeListView(libraryFrame, {QStringLiteral("Artist")});
    Album = makeListView(libraryFrame, {QStringLiteral("Album")});
    TrackView = new QTreeView(libraryFrame);
    TrackView->setRootIsDecorated(false);
    TrackView->setUniformRowHeights(true);
    TrackView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TrackView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProgBar = new QProgressBar(libraryFrame);
    ProgBar->setTextVisible(false);
    ProgBar->setFixedSize(185, 9);
    // Showing and hiding the bar must not move the lists.
    QSizePolicy barPolicy = ProgBar->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ProgBar->setSizePolicy(barPolicy);
    ProgBar->hide();

    MediaFolders = makeButton(libraryFrame, QStringLiteral("&Media Folders"));
    Import = makeButton(libraryFrame, QStringLiteral("&Import Media"));
    Edit = makeButton(libraryFrame, QStringLiteral("&Edit db"));
    Play = makeButton(libraryFrame, QStringLiteral("Play"));
    Position = new QLabel(QStringLiteral("(Position)"), libraryFrame);
    // Room for a long preview ("62:05 / 62:05") so the row does not shift while it plays.
    Position->setMinimumWidth(Position->fontMetrics().horizontalAdvance(QStringLiteral("000:00 / 000:00")));
    PosSlider = new QSlider(Qt::Horizontal, libraryFrame);
    StopPlay = makeButton(libraryFrame, QStringLiteral("Stop"));
    AddAll = makeButton(libraryFrame, QStringLiteral("Add All >>"));
    Add = makeButton(libraryFrame, QStringLiteral("&Add >>"));
    sameWidth({Play, StopPlay});
    sameWidth({AddAll, Add});

    mobileFrame = new QGroupBox(QStringLiteral("Mobile Library"), client);
    RemoteLib = makeListView(mobileFrame, {QStringLiteral("Title")});
    // Empty until the selection's figures are known (a question about the card may come
    // first); two lines tall from the start, so the frame does not jump when they arrive.
    spaceLabel = new QLabel(mobileFrame);
    spaceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spaceLabel->setMinimumHeight(2 * spaceLabel->fontMetrics().lineSpacing());
    Remove = makeButton(mobileFrame, QStringLiteral("<< &Remove"));
    RemoveAll = makeButton(mobileFrame, QStringLiteral("<< Remove All"));
    SyncBtn = makeButton(mobileFrame, QStringLiteral("&Sync It"));
    SyncBtn->setMinimumWidth(161);

    auto *barRow = new QHBoxLayout;
    barRow->addStretch(1);
    barRow->addWidget(ProgBar);
    auto *lists = new QHBoxLayout;
    lists->addWidget(Artist, 1);
    lists->addWidget(Album, 1);
    auto *playbackColumn = new QVBoxLayout;
    playbackColumn->setSpacing(2);
    playbackColumn->addWidget(Position);
    playbackColumn->addWidget(PosSlider);
    auto *libraryButtons = new QHBoxLayout;
    for (QPushButton *button : {MediaFolders, Import, Edit, Play})
        libraryButtons->addWidget(button, 0, Qt::AlignTop);
    libraryButtons->addLayout(playbackColumn);
    libraryButtons->addWidget(StopPlay, 0, Qt::AlignTop);
    libraryButtons->addStretch(1);
    libraryButtons->addWidget(AddAll, 0, Qt::AlignTop);
    libraryButtons->addWidget(Add, 0, Qt::AlignTop);
    auto *library = new QVBoxLayout(libraryFrame);
    library->setSpacing(4);
    // The progress bar sits close under the frame's top line, above the lists, as designed.
    QMargins margins = library->contentsMargins();
    margins.setTop(2);
    library->setContentsMargins(margins);
    library->addLayout(barRow);
    library->addLayout(lists, 17);
    library->addWidget(TrackView, 19);
    library->addLayout(libraryButtons);

    auto *mobileButtons = new QHBoxLayout;
    mobileButtons->addWidget(spaceLabel);
    mobileButtons->addStretch(1);
    for (QPushButton *button : {Remove, RemoveAll, SyncBtn})
        mobileButtons->addWidget(button);
    auto *mobile = new QVBoxLayout(mobileFrame);
    mobile->setSpacing(4);
    mobile->addWidget(RemoteLib, 1);
    mobile->addLayout(mobileButtons);

    auto *frames = new QVBoxLayout(client);
    frames->addWidget(libraryFrame, 4695);
    frames->addWidget(mobileFrame, 2295);

    MTimer = new QTimer(this);
    MTimer->setInterval(500);
}

void MainWindow::buildMenus()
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
    convertForPlayerAction = mnuMedia->addAction(QStringLiteral("Convert for the &player"));
    convertForPlayerAction->setCheckable(true);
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

void MainWindow::connectCommands()
{
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuHelpAbout, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(mnuMediaFixNames, &QAction::triggered, this, &MainWindow::ToggleFixNames);
    connect(convertForPlayerAction, &QAction::triggered, this, &MainWindow::ToggleConvertForPlayer);
    // File > Import and Media > Media Folders do what their buttons do.
    connect(mnuFileImport, &QAction::triggered, Import, &QPushButton::click);
    connect(mnuMediaFolders, &QAction::triggered, MediaFolders, &QPushButton::click);
    connect(mnuDbEdit, &QAction::triggered, Edit, &QPushButton::click);
    connect(Edit, &QPushButton::clicked, this, &MainWindow::EditDb);
    connect(mnuMediaProfile, &QAction::triggered, this, &MainWindow::ChooseMediaProfile);
    connect(MediaFolders, &QPushButton::clicked, this, &MainWindow::OpenMediaFolders);
    connect(Import, &QPushButton::clicked, this, &MainWindow::ImportMedia);
    connect(mnuDbReinitialize, &QAction::triggered, this, &MainWindow::ReinitializeTags);
}

bool MainWindow::Startup()
{
    Position->setText(QString());
    session_.LoadProfiles();
    session_.ReadSettings();
    mnuMediaFixNames->setChecked(SettingsStore::FixNamesChecked(session_.settings));
    convertForPlayerAction->setChecked(SettingsStore::ConvertForPlayerChecked(session_.settings));
    if (session_.settings.RemoteProfile.isEmpty() && !RunFirstRunChooser())
        return false;
    ApplyProfile();
    CreateWalker();

    scanWindow_->ScanStart(false);
    scanWindow_->SetCaption(QStringLiteral("Reading DB.\r\nPlease Wait..."));
    ReadDatabase();
    scanWindow_->SetCaption(QStringLiteral("Creating Library.\r\nPlease Wait..."));
    FillViews();
    scanWindow_->ScanStop();
    RestoreWindowLayout();
    show();
    if (databaseUnreadable_)
        QMessageBox::warning(this, QStringLiteral("Velmora"),
                             LibraryDatabase::UnreadableMessage(session_.database.path()));
    WatchMediaChange();

    LoadMobileLibrary();
    PruneLibrary();
    ScanMediaFolders();
    return true;
}

bool MainWindow::RunFirstRunChooser()
{
    // Start-up waits here, with events running, until the chooser closes.
    session_.settings.FirstRunPending = true;
    ProfileChooser *chooser = createChooser();
    QEventLoop wait;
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
    scanner_ = std::make_unique<MediaScanner>(
        Db, session_.database, libraryViews(), *this, tagReader_, session_.profile,
        session_.settings.FixNames, session_.DataFile(QStringLiteral("MediaFolders.txt")),
        yieldToEvents);
}

void MainWindow::ReadDatabase()
{
    databaseUnreadable_ = session_.ReadDatabase(libraryViews(), yieldToEvents)
                          == LibraryDatabase::ReadResult::Unreadable;
    databaseRead_ = true;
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
    session_.PruneLibrary(libraryViews(), *this, yieldToEvents);
    // The selection's size was worked out before the prune knew the files' sizes.
    UpdateRmtStats();
}

void MainWindow::ScanMediaFolders()
{
    scanner_->ReadMediaFolders();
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
    if (databaseRead_)
        session_.database.WriteDatabase(Db);
}

LibraryViews &MainWindow::libraryViews()
{
    return *Browser;
}

bool MainWindow::SetProfile(const QString &tProfile)
{
    if (!session_.SetProfile(tProfile))
        return false;
    showProfileTitle();
    return true;
}

void MainWindow::showProfileTitle()
{
    if (const DeviceProfile *profile = session_.profile.Profile())
        libraryFrame->setTitle(QStringLiteral("Local Library - ") + profile->Title);
}

void MainWindow::UpdateRmtStats()
{
    mobile_->UpdateRmtStats();
}

void MainWindow::DriveInserted(const QString &mountPoint, const QString &dType)
{
    detector_->DriveInserted(mountPoint, dType);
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
    return DeviceActions{
        [this](const QString &key, const QString &remoteDrive) {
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
    chooser_ = new ProfileChooser(session_.profile, session_.settings.RemoteProfile, tProfiles,
                                  deviceActions(),
                                  PlayerVolume(platform_, session_.DataFolder()).RemovableVolumes(), this);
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
    if (scanner_)
        scanner_->RebuildLibrary(*scanWindow_, [this] { ReloadDefaultMobileLibrary(); });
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
    queueRunPending_ = true;
    QTimer::singleShot(0, this, [this] {
        queueRunPending_ = false;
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
    if (file.isEmpty())
        return;
    scanner_->ImportFile(file);
    FillViews();
    WriteDatabase();
}

void MainWindow::ReinitializeTags()
{
    if (!scanner_)
        return;
    if (TagReread::Run(Db, session_.profile, session_.settings.FixNames, tagReader_, *scanWindow_) == TagReread::Outcome::Cancelled) {
        QMessageBox::information(this, TagReread::CancelledTitle(), TagReread::CancelledText());
        return;
    }
    RebuildLibrary();
}

void MainWindow::RestoreWindowLayout()
{
    const QByteArray geometry = SettingsStore::ReadWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    Browser->RestoreColumnWidths(SettingsStore::ReadTrackColumnWidths());
}

void MainWindow::SaveWindowLayout()
{
    SettingsStore::WriteWindowLayout(saveGeometry(), Browser->ColumnWidths());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting mid-sync stops the sync as Cancel does (its partial file removed, the player
    // flushed); the program ends once the sync has unwound.
    if (mobile_->SyncRunning()) {
        event->ignore();
        mobile_->StopSyncAndThen([this] { close(); });
        return;
    }
    SaveWindowLayout();
    CancelWalker();
    ReleaseMedia();
    UnwatchMediaChange();
    WriteDatabase();
    event->accept();
    // End at once: a scan loop suspended further down the call chain must never resume.
    std::fflush(nullptr);
    std::_Exit(0);
}

void MainWindow::SetCount(qint64 cur, qint64 Max)
{
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    const qint64 divisor = Max > kLimit ? Max / kLimit + 1 : 1;
    ProgBar->setRange(0, static_cast<int>(Max / divisor));
    ProgBar->setValue(static_cast<int>(qBound<qint64>(0, cur, Max) / divisor));
    ProgBar->show();
}

void MainWindow::IncCount()
{
    if (ProgBar->value() < ProgBar->maximum())
        ProgBar->setValue(ProgBar->value() + 1);
}

void MainWindow::Hide()
{
    ProgBar->hide();
}

void MainWindow::EditDb()
{
    // One editor at a time: a new edit command discards the open one.
    if (entryEditor_)
        entryEditor_->close();
    entryEditor_ = EntryEditor::EditSelection(*Browser, [this] { WriteDatabase(); }, this);
}

void MainWindow::ShowAbout()
{
    QMessageBox::information(this, AboutInfo::Title(), AboutInfo::Text());
}

void MainWindow::ToggleFixNames()
{
    SettingsStore::SetFixNames(session_.settings, mnuMediaFixNames->isChecked());
}

void MainWindow::ToggleConvertForPlayer()
{
    const bool convert = convertForPlayerAction->isChecked();
    SettingsStore::SetConvertForPlayer(session_.settings, convert);
    session_.profile.SetConvertForPlayer(convert);
    RebuildLibrary();
    UpdateRmtStats();
}
