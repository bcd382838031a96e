/*
 * Tests the main window as a whole, at two depths. The menu, access key and tab order tests mostly
 * build a window on a shared temporary folder and never start it; the later ones make a new user's
 * folders, put settings and a database in place, call Startup and wait for StartupDone. QSettings'
 * path is state of the whole process, so it is redirected before a window or a setting is used.
 * Outside parts such as dialogs, the copier and the player are replaced before the action that
 * would reach them.
 */
#include "support/AudioKit.h"
#include "support/FileBytes.h"
#include "support/StartedLibrary.h"
#include "support/SyncRecorders.h"
#include "support/ViewTestKit.h"
#include "app/MainWindow.h"
#include "app/EntryEditor.h"
#include "browser/TrackRow.h"
#include "app/ProfileChooser.h"
#include "app/MediaFoldersWindow.h"
#include "library/NumberFormat.h"
#include "platform/LinuxPlatform.h"
#include "session/AboutInfo.h"
#include "session/DataFolder.h"
#include "session/SettingsStore.h"
#include "support/FakePlayer.h"
#include "sync/MobileController.h"
#include "app/SyncWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <memory>

using namespace ViewTestKit;

namespace {

// A program's own folders: settings, data and music, all empty at first.
struct NewUser {
    // Removes its folder when the NewUser ends, so declare the NewUser before the window that
    // works in it: locals are destroyed in reverse order.
    QTemporaryDir root;
    QString dataFolder;
    QString music;

    NewUser()
    {
        // Applies to the whole process and to QSettings objects made afterwards, so a NewUser must
        // come before SetSetting calls and before the window. It is not put back when the NewUser
        // ends.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.filePath(QStringLiteral("config")));
        dataFolder = DataFolder::Prepare(root.filePath(QStringLiteral("data")));
        music = root.filePath(QStringLiteral("music"));
        QDir().mkpath(music);
    }
};

// The file names the track list shows, from its rows' library entries.
QStringList listedFiles(const MainWindow &window)
{
    QStringList files;
    const QAbstractItemModel *model = trackList(&window)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The Key column leads from a row to its library entry. A row without an entry becomes
        // "?", so it spoils the comparison in the test instead of being passed over.
        const TrackInfo *track = window.Db.Item(model->index(row, TrackRow::Key).data().toString());
        files << (track ? QFileInfo(track->FileName()).fileName() : QStringLiteral("?"));
    }
    // Sorted, so the tests compare which files are listed and not the order of the rows.
    files.sort();
    return files;
}

} // namespace

// The shell: the panels and menus put together, their access keys, tab order and locks, the
// About texts, and start-ups that show what they read.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the other slots, which follow in the order declared here.
    void initTestCase();
    void menuTree();
    // A slot with the ending _data fills the table for the test of the same name, which then runs
    // once per row.
    void accessKeysTriggerTheirButtons_data();
    void accessKeysTriggerTheirButtons();
    void accessKeysOpenTheirMenus_data();
    void accessKeysOpenTheirMenus();
    void sharedAccessKeyFocusesMediaFoldersThenOpensTheMenu();
    void aboutHasTwoLinesWithBuildVersion();
    void fixNamesToggleStoresOneThenZero();
    void tabOrderFollowsTheDesign();
    void firstStartScansAndListsEveryTrack();
    void resizedWindowAndColumnsComeBackAtTheNextStart();
    void librarySizesShowOnceTheStartUpCheckAskedThem();
    void aSyncLocksWhatCouldChangeTheSelection();

private:
    // Shared by the tests that do not make a NewUser; what one of them stores, a later one can
    // find.
    QTemporaryDir dir_;
    LinuxPlatform platform_;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Keeps the tests away from the real settings of the user who runs them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

// Separators become "-", so a comparison also checks where the groups of a menu are divided.
static QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void MainWindowTest::menuTree()
{
    MainWindow window(dir_.path(), platform_.Services());
    // The title the desktop (and the real-window tests) find the window by.
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora Library"));
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    // Compared with the "&" left in, so a moved access key fails here as well as a changed word or
    // order.
    QCOMPARE(menus, (QStringList{"&File", "&Media", "&Db", "&Help"}));
    QCOMPARE(actionTexts(menu(window, "&File")), (QStringList{"&Import", "-", "&Exit"}));
    QCOMPARE(actionTexts(menu(window, "&Media")),
             (QStringList{"&Sync Media", "&Full Sync Media", "-", "&Choose Media Profile",
                          "&Automatically Fix Names", "Convert for the &player", "-", "&Media Folders", "&Directories"}));
    QVERIFY(command(window, "&Media", "&Automatically Fix Names")->isCheckable());
    // The command is in the menu's list of actions, which is why it appears in the texts above,
    // but the user does not see it.
    QVERIFY(!command(window, "&Media", "&Directories")->isVisible());
    QCOMPARE(actionTexts(menu(window, "&Db")), (QStringList{"&Edit Db", "&Re-read ID3 Data"}));
    QCOMPARE(actionTexts(menu(window, "&Help")), (QStringList{"&About"}));
}

// The caption's "&" gives the button its access key: Alt and the key click it. The window has
// a library row selected and a mobile library item, so no command is refused for want of one.
void MainWindowTest::accessKeysTriggerTheirButtons_data()
{
    // The name finds the button and has no "&"; the caption is what the button shows. For "<<
    // Remove" the caption is "<< &Remove" and the key R.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::newRow("Import Media") << "Import Media" << "&Import Media" << int(Qt::Key_I);
    QTest::newRow("Edit db") << "Edit db" << "&Edit db" << int(Qt::Key_E);
    QTest::newRow("Add") << "Add >>" << "&Add >>" << int(Qt::Key_A);
    QTest::newRow("Remove") << "<< Remove" << "<< &Remove" << int(Qt::Key_R);
    QTest::newRow("Sync It") << "Sync It" << "&Sync It" << int(Qt::Key_S);
}

void MainWindowTest::accessKeysTriggerTheirButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, key);
    StartedLibrary library;
    if (!library.ready())
        QSKIP("lame could not make the test files");
    MainWindow *window = library.start();
    // Start gives null on failure, and the lines below use the window at once.
    QVERIFY(window);
    window->SetImportFileChooser([](QWidget *, const QString &) { return QString(); });
    // Alt+S starts a sync that may have something to say; an empty handler keeps a message box
    // from holding up the test.
    window->findChild<SyncWindow *>()->showMessage = [](QWidget *, const SyncMessage &) {};
    clickRow(trackList(window), rowWithTitle(trackList(window), QStringLiteral("Dancing Queen")));
    button(window, "Add >>")->click();
    // The item may arrive after the click has returned, so the test waits for it before it is
    // selected for the Remove case.
    QTRY_COMPARE(mobileList(window)->topLevelItemCount(), 1);
    mobileList(window)->topLevelItem(0)->setSelected(true);
    window->activateWindow();
    // Shortcuts work in the active window, so a key sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(window));

    QPushButton *pressed = button(window, name);
    QVERIFY(pressed);
    QCOMPARE(pressed->text(), caption);
    // Counts clicks, so the test sees that the key reached this button whatever the command then
    // does. Exactly one is expected: a key that clicked twice would fail too.
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    QTest::keyClick(window, static_cast<Qt::Key>(key), Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
    // Alt+E leaves an editor open; it is closed before the library goes away.
    for (EntryEditor *editor : window->findChildren<EntryEditor *>())
        editor->close();
}

// The menus' access keys open them.
void MainWindowTest::accessKeysOpenTheirMenus_data()
{
    // "&Media" has no row here, because its key is shared with a button and behaves differently.
    // The next test covers it.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::newRow("File") << "&File" << int(Qt::Key_F);
    QTest::newRow("Db") << "&Db" << int(Qt::Key_D);
    QTest::newRow("Help") << "&Help" << int(Qt::Key_H);
}

void MainWindowTest::accessKeysOpenTheirMenus()
{
    QFETCH(QString, caption);
    QFETCH(int, key);
    MainWindow window(dir_.path(), platform_.Services());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, static_cast<Qt::Key>(key), Qt::AltModifier);
    // Compared by pointer, so the right menu must be open and not just some popup. It is closed at
    // once, since an open popup takes the input of what follows.
    QTRY_COMPARE(QApplication::activePopupWidget(), menu(window, caption));
    menu(window, caption)->close();
}

// "&Media Folders" and the menu "&Media" share Alt+M: the first press moves the focus to the
// button, the next opens the menu.
void MainWindowTest::sharedAccessKeyFocusesMediaFoldersThenOpensTheMenu()
{
    MainWindow window(dir_.path(), platform_.Services());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPushButton *mediaFolders = button(&window, "Media Folders");
    QCOMPARE(mediaFolders->text(), QStringLiteral("&Media Folders"));
    // Watches both presses, so the count of 0 at the end proves that the button got the focus
    // without its command being run.
    QSignalSpy clicks(mediaFolders, &QPushButton::clicked);
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), mediaFolders);
    // After the first press the menu must still be closed, or the second press would not be what
    // opens it.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu(window, "&Media"));
    menu(window, "&Media")->close();
    QCOMPARE(clicks.count(), 0);
}

void MainWindowTest::aboutHasTwoLinesWithBuildVersion()
{
    QCOMPARE(AboutInfo::Title(), QStringLiteral("About Velmora Library"));
    const QStringList lines = AboutInfo::Text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Velmora Library"));
    // Built from the same version numbers as the program, so a new version does not break the
    // test.
    QCOMPARE(lines.at(1), QStringLiteral("Version %1.%2.%3")
                              .arg(VELMORA_VERSION_MAJOR)
                              .arg(VELMORA_VERSION_MINOR)
                              .arg(VELMORA_VERSION_PATCH));
}

void MainWindowTest::fixNamesToggleStoresOneThenZero()
{
    MainWindow window(dir_.path(), platform_.Services());
    // A second object on the same stored settings, to see what was really written and not what the
    // window remembers.
    QSettings store(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    QAction *fixNames = command(window, "&Media", "&Automatically Fix Names");
    fixNames->trigger();
    // Writes out pending changes and reads in those made through other objects, so the value below
    // is the stored one.
    store.sync();
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("1"));
    QCOMPARE(window.session().settings.FixNames, QStringLiteral("1"));
    fixNames->trigger();
    store.sync();
    // Switching off stores "0" and does not remove the key, which would read back as an empty
    // text.
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("0"));
}

// Walks the ring of focus once from the artist list, keeping the designed widgets and passing over
// others. The result equals the list only if each designed widget is met, and in this order.
void MainWindowTest::tabOrderFollowsTheDesign()
{
    MainWindow window(dir_.path(), platform_.Services());
    QWidget *first = artistList(&window);
    const QList<QWidget *> designed{first,
                                    albumList(&window),
                                    trackList(&window),
                                    button(&window, "Media Folders"),
                                    button(&window, "Import Media"),
                                    button(&window, "Edit db"),
                                    button(&window, "Play"),
                                    seekSlider(&window),
                                    button(&window, "Stop"),
                                    button(&window, "Add All >>"),
                                    button(&window, "Add >>"),
                                    mobileList(&window),
                                    button(&window, "<< Remove"),
                                    button(&window, "<< Remove All"),
                                    button(&window, "Sync It")};
    // A widget that was not found would be null and could never turn up in the chain; this check
    // names that cause before the longer comparison fails.
    QVERIFY(!designed.contains(nullptr));
    QList<QWidget *> chain{first};
    for (QWidget *widget = first->nextInFocusChain(); widget != first; widget = widget->nextInFocusChain()) {
        if (designed.contains(widget))
            chain << widget;
    }
    QCOMPARE(chain, designed);
}

// Goes the whole way of a new user: choose a profile, see an empty library, add a folder and see
// its music. The first file lies in the music folder and the others one level down, so the scan
// must also enter subfolders.
void MainWindowTest::firstStartScansAndListsEveryTrack()
{
    NewUser user;
    QVERIFY(!user.dataFolder.isEmpty());
    const QStringList names{"a.mp3", "b.mp3", "c.mp3"};
    QDir().mkpath(user.music + QStringLiteral("/Album"));
    for (const QString &name : names) {
        const QString folder = name == QLatin1String("a.mp3") ? user.music : user.music + QStringLiteral("/Album");
        if (!AudioKit::makeMp3(folder + QLatin1Char('/') + name, {.seconds = 1.0, .lameOptions = {"-b", "128", "-m", "j"}}))
            QSKIP("lame could not make the test files");
    }

    MainWindow window(user.dataFolder, platform_.Services());
    // The first-run chooser: the first profile, no player.
    QTimer chooserWatch;
    // The chooser appears during start-up, where this function cannot act, so a timer looks for it
    // every 10 ms. It has to run before Startup is called.
    chooserWatch.setInterval(10);
    connect(&chooserWatch, &QTimer::timeout, &window, [&] {
        auto *chooser = window.findChild<ProfileChooser *>();
        if (chooser && chooser->isVisible()) {
            // Stopped before the click, so that a later tick does not answer the chooser a second
            // time.
            chooserWatch.stop();
            chooser->profileBox->setCurrentIndex(1);
            chooser->okButton->click();
        }
    });
    chooserWatch.start();
    QVERIFY(window.Startup());
    QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
    QVERIFY(window.isVisible());
    // The folder with music exists but has not been added yet, so the library must still be empty.
    QCOMPARE(window.Db.Count(), 0);
    QCOMPARE(selectedText(artistList(&window)), QStringLiteral("(ALL MEDIA)"));
    QCOMPARE(selectedText(albumList(&window)), QStringLiteral("(ALL)"));

    button(&window, "Media Folders")->click();
    auto *folders = window.findChild<MediaFoldersWindow *>();
    QVERIFY(folders);
    // Replaces the folder dialog that Add would open with a fixed answer.
    folders->SetFolderPicker([&](QWidget *) { return user.music; });
    folders->Add->click();
    folders->Done->click();
    // The scan goes on after Done has returned, hence the long wait for the third file. The
    // progress bar hides later still and gets a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(window.Db.Count(), 3, 30000);
    QTRY_VERIFY(!progressBar(&window)->isVisible());

    // The new music shows under the selection a new user starts with.
    QCOMPARE(selectedText(artistList(&window)), QStringLiteral("(ALL MEDIA)"));
    QCOMPARE(selectedText(albumList(&window)), QStringLiteral("(ALL)"));
    // The expected names are in alphabetical order already, as listedFiles sorts what it returns.
    QCOMPARE(listedFiles(window), names);
    QCOMPARE(texts(artistList(&window)).mid(0, 3), (QStringList{"(ALL MEDIA)", "(All Video)", "(All Music)"}));
    window.hide();
}

// Runs two windows one after the other on the same folders: the first saves its layout, the second
// must open with it.
void MainWindowTest::resizedWindowAndColumnsComeBackAtTheNextStart()
{
    NewUser user;
    // With a profile stored, start-up has no need to ask for one, and no chooser has to be
    // answered here.
    SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    const QRect moved(40, 50, 900, 700);
    // Kept outside the inner block, because the first window is gone when the second one is
    // measured against it.
    QSize defaultButton;
    int defaultTrackHeight = 0;
    int defaultRemoteHeight = 0;
    {
        // The block ends this window before the second is made, so what the second knows can come
        // from the stored settings alone.
        MainWindow first(user.dataFolder, platform_.Services());
        QVERIFY(first.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(first.StartupDone(), 30000);
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(first.width() >= 669 && first.height() >= 465);
        // Measured before the resize, to tell later which parts took the new room.
        defaultButton = button(&first, "Sync It")->size();
        defaultTrackHeight = trackList(&first)->height();
        defaultRemoteHeight = mobileList(&first)->height();
        first.setGeometry(moved);
        // The user drags the title column wider.
        trackList(&first)->header()->resizeSection(TrackRow::Title, 333);
        // The window system applies a new size in its own time; saving earlier could store the old
        // one.
        QTRY_COMPARE(first.geometry().size(), moved.size());
        first.SaveWindowLayout();
        first.hide();
    }
    MainWindow second(user.dataFolder, platform_.Services());
    QVERIFY(second.Startup());
    QTRY_VERIFY_WITH_TIMEOUT(second.StartupDone(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.geometry(), moved);
    QTreeView *tracks = trackList(&second);
    // 333 is a width that a column would hardly get by fitting its rows, so it points to the
    // stored value.
    QCOMPARE(tracks->columnWidth(TrackRow::Title), 333);
    // The lists took the new room; the buttons kept their size.
    QVERIFY(tracks->height() > defaultTrackHeight);
    QVERIFY(mobileList(&second)->height() > defaultRemoteHeight);
    QVERIFY(tracks->width() > 800);
    QCOMPARE(button(&second, "Sync It")->size(), defaultButton);
    // Columns the user never sized are not pinned: they keep fitting their rows.
    QCOMPARE(SettingsStore::ReadTrackColumnWidths().value(TrackRow::Artist, -1), 0);
    second.hide();
}

// The library shows before its files are asked; their sizes follow in the same start-up, in
// a column wide enough for them, and a file that has gone leaves the list.
void MainWindowTest::librarySizesShowOnceTheStartUpCheckAskedThem()
{
    NewUser user;
    SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    const QString song = user.music + QStringLiteral("/song.mp3");
    {
        QFile file(song);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 3 * 1024 * 1024 + 12345 is 3158073 bytes. The content is not audio, as only the size of
        // the file matters here.
        QVERIFY(file.write(QByteArray(3 * 1024 * 1024 + 12345, 'x')) > 0);
    }
    // Written before the window exists, so start-up finds a library to load. The first line gives
    // the version, then comes one record per line, with fields divided by "|".
    QFile db(QDir(user.dataFolder).filePath(QStringLiteral("Db.txt")));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("DBVersion=2\r\n");
    db.write((song + QStringLiteral("|Rock|Band|Band|Album|2001|01|Song|1|1\r\n")).toUtf8());
    // No such file is made, so the check during start-up must drop this record while it keeps the
    // one before.
    db.write((user.music + QStringLiteral("/gone.mp3|Rock|Band|Band|Album|2001|02|Gone|1|2\r\n")).toUtf8());
    // Closing writes out what is still buffered, so the window reads the complete text.
    db.close();

    MainWindow window(user.dataFolder, platform_.Services());
    QVERIFY(window.Startup());
    QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(listedFiles(window), QStringList{"song.mp3"});
    const QTreeView *tracks = trackList(&window);
    const QString shown = tracks->model()->index(0, TrackRow::FileSize).data().toString();
    // The expected text comes from the program's own formatter, so this tests that the size
    // arrived and not how it is written.
    QCOMPARE(shown, NumberFormat::FileSize(QFileInfo(song).size()));
    QVERIFY(!shown.isEmpty());
    // QTreeView makes this method protected while its base class has it public, hence the cast.
    // The call is virtual and still gets the tree's own answer.
    QVERIFY(tracks->columnWidth(TrackRow::FileSize)
            >= static_cast<const QAbstractItemView *>(tracks)->sizeHintForColumn(TrackRow::FileSize));
    window.hide();
}

// While a sync copies, every control that could change the selection, the profile or the
// library is locked; they all come back when it ends.
void MainWindowTest::aSyncLocksWhatCouldChangeTheSelection()
{
    NewUser user;
    // The player, its folder and the copier are declared before the window that uses them, so they
    // outlive it.
    FakePlayer player(user.root.filePath(QStringLiteral("player")));
    QVERIFY(QDir().mkpath(player.point() + QStringLiteral("/MUSIC")));
    ScriptedCopier copier;
    SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    SettingsStore::SetSetting(QStringLiteral("RemoteDrive"), player.point());
    const QString song = user.music + QStringLiteral("/song.mp3");
    // The content is no real audio; the copy just needs a file to take.
    writeBytes(song, QByteArray(5000, 's'));
    writeBytes(QDir(user.dataFolder).filePath(QStringLiteral("Db.txt")),
               "DBVersion=2\r\n" + (song + QStringLiteral("|Rock|Band|Band|Album|2001|01|Song|1|1\r\n")).toUtf8());

    // The test's own mounts, volumes and copier take the place of the real platform, so no device
    // is needed and the copy can be stopped at a chosen point.
    MainWindow window(user.dataFolder, PlatformServices{player.mounts, player.volumes, copier});
    window.mobile().SetCardQuestion([] { return false; });
    std::vector<SyncMessage> messages;
    // Messages are collected and not shown, as a message box would wait for a user. Their number
    // is checked at the end.
    window.findChild<SyncWindow *>()->showMessage = [&](QWidget *, const SyncMessage &m) { messages.push_back(m); };
    QVERIFY(window.Startup());
    QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
    button(&window, "Add All >>")->click();
    QTRY_COMPARE(mobileList(&window)->topLevelItemCount(), 1);
    QTRY_VERIFY(button(&window, "Sync It")->isEnabled());

    const QList<QPushButton *> buttons{button(&window, "Add >>"),    button(&window, "Add All >>"),
                                       button(&window, "Media Folders"), button(&window, "Import Media"),
                                       button(&window, "<< Remove"), button(&window, "<< Remove All"),
                                       button(&window, "Sync It")};
    const QList<QAction *> commands{menu(window, "&Media")->menuAction(), command(window, "&File", "&Import"),
                                    command(window, "&Media", "&Sync Media"),
                                    command(window, "&Media", "&Full Sync Media")};
    // A control that was not found would crash the loops below.
    QVERIFY(!buttons.contains(nullptr) && !commands.contains(nullptr));
    // Gives the captions of the enabled controls, so a failed comparison names the ones that were
    // left unlocked.
    const auto enabledOnes = [&] {
        QStringList enabled;
        for (const QPushButton *control : buttons)
            if (control->isEnabled())
                enabled << control->text();
        for (const QAction *control : commands)
            if (control->isEnabled())
                enabled << control->text();
        return enabled;
    };
    // The name the song gets on the player, made of artist, album, track and title from its
    // record. It is set before the sync starts, so that the copy of this file stops and waits.
    copier.holdName = QStringLiteral("Band - Album - 01 - Song.mp3");
    // Made before the click, so that an early end of the sync is not missed.
    QSignalSpy ended(&window.mobile(), &MobileController::syncEnded);
    button(&window, "Sync It")->click();
    // From here to Release the sync is surely in the middle of a copy, so the controls can be read
    // without a race.
    QVERIFY(copier.hold.WaitHeld());
    // Taken now but compared after the sync has ended: a failing check leaves the function at
    // once, and here that would leave the copy held.
    const QStringList enabledDuringCopy = enabledOnes();
    copier.hold.Release();
    QVERIFY(ended.wait(60000));

    QCOMPARE(enabledDuringCopy, QStringList());
    // The 7 buttons and 4 commands must be enabled again, 11 in all.
    QCOMPARE(enabledOnes().size(), buttons.size() + commands.size());
    QVERIFY(menu(window, "&Media")->isEnabled());
    QCOMPARE(messages.size(), size_t(1));
    // The locks did not harm the sync itself: the held file did reach the player.
    QVERIFY(QFileInfo::exists(player.point() + QStringLiteral("/MUSIC/Band - Album - 01 - Song.mp3")));
    window.hide();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
