#include "support/AudioKit.h"
#include "support/ViewTestKit.h"
#include "app/MainWindow.h"
#include "browser/TrackRow.h"
#include "device/ProfileChooser.h"
#include "discovery/MediaFoldersWindow.h"
#include "library/NumberFormat.h"
#include "platform/LinuxPlatform.h"
#include "session/AboutInfo.h"
#include "session/DataFolder.h"
#include "session/SettingsStore.h"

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
    QTemporaryDir root;
    QString dataFolder;
    QString music;

    NewUser()
    {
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
    const QAbstractItemModel *model = window.TrackView->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const TrackInfo *track = window.Db.Item(model->index(row, TrackRow::Key).data().toString());
        files << (track ? QFileInfo(track->FileName()).fileName() : QStringLiteral("?"));
    }
    files.sort();
    return files;
}

} // namespace

// The shell: captions, access keys, the menu tree and the About texts.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuTree();
    void buttonCaptions_data();
    void buttonCaptions();
    void aboutHasTwoLinesWithBuildVersion();
    void fixNamesToggleStoresOneThenZero();
    void tabOrderFollowsTheDesign();
    void firstStartScansAndListsEveryTrack();
    void resizedWindowAndColumnsComeBackAtTheNextStart();
    void librarySizesShowOnceTheStartUpCheckAskedThem();

private:
    QTemporaryDir dir_;
    LinuxPlatform platform_;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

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
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{"&File", "&Media", "&Db", "&Help"}));
    QCOMPARE(actionTexts(window.mnuFile), (QStringList{"&Import", "-", "&Exit"}));
    QCOMPARE(actionTexts(window.mnuMedia),
             (QStringList{"&Sync Media", "&Full Sync Media", "-", "&Choose Media Profile",
                          "&Automatically Fix Names", "Convert for the &player", "-", "&Media Folders", "&Directories"}));
    QVERIFY(window.mnuMediaFixNames->isCheckable());
    QVERIFY(!window.mnuMediaDirectories->isVisible());
    QCOMPARE(actionTexts(window.mnuDb), (QStringList{"&Edit Db", "&Re-read ID3 Data"}));
    QCOMPARE(actionTexts(window.mnuHelp), (QStringList{"&About"}));
}

void MainWindowTest::buttonCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("MediaFolders") << "MediaFolders" << "&Media Folders";
    QTest::newRow("Import") << "Import" << "&Import Media";
    QTest::newRow("Edit") << "Edit" << "&Edit db";
    QTest::newRow("Play") << "Play" << "Play";
    QTest::newRow("StopPlay") << "StopPlay" << "Stop";
    QTest::newRow("AddAll") << "AddAll" << "Add All >>";
    QTest::newRow("Add") << "Add" << "&Add >>";
    QTest::newRow("Remove") << "Remove" << "<< &Remove";
    QTest::newRow("RemoveAll") << "RemoveAll" << "<< Remove All";
    QTest::newRow("SyncBtn") << "SyncBtn" << "&Sync It";
}

void MainWindowTest::buttonCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    MainWindow window(dir_.path(), platform_.Services());
    const QHash<QString, QPushButton *> buttons{
        {"MediaFolders", window.MediaFolders}, {"Import", window.Import}, {"Edit", window.Edit},
        {"Play", window.Play}, {"StopPlay", window.StopPlay}, {"AddAll", window.AddAll},
        {"Add", window.Add}, {"Remove", window.Remove}, {"RemoveAll", window.RemoveAll},
        {"SyncBtn", window.SyncBtn}};
    QCOMPARE(buttons.value(name)->text(), caption);
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora Library"));
    QCOMPARE(window.mobileFrame->title(), QStringLiteral("Mobile Library"));
}

void MainWindowTest::aboutHasTwoLinesWithBuildVersion()
{
    QCOMPARE(AboutInfo::Title(), QStringLiteral("About Velmora Library"));
    const QStringList lines = AboutInfo::Text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Velmora Library"));
    QCOMPARE(lines.at(1), QStringLiteral("Version %1.%2.%3")
                              .arg(VELMORA_VERSION_MAJOR)
                              .arg(VELMORA_VERSION_MINOR)
                              .arg(VELMORA_VERSION_PATCH));
}

void MainWindowTest::fixNamesToggleStoresOneThenZero()
{
    MainWindow window(dir_.path(), platform_.Services());
    QSettings store(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    window.mnuMediaFixNames->trigger();
    store.sync();
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("1"));
    QCOMPARE(window.session().settings.FixNames, QStringLiteral("1"));
    window.mnuMediaFixNames->trigger();
    store.sync();
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("0"));
}

void MainWindowTest::tabOrderFollowsTheDesign()
{
    MainWindow window(dir_.path(), platform_.Services());
    const QList<QWidget *> designed{window.Artist, window.Album, window.TrackView, window.MediaFolders,
                                    window.Import, window.Edit, window.Play, window.PosSlider,
                                    window.StopPlay, window.AddAll, window.Add, window.RemoteLib,
                                    window.Remove, window.RemoveAll, window.SyncBtn};
    QList<QWidget *> chain;
    for (QWidget *widget = window.Artist->nextInFocusChain(); widget != window.Artist;
         widget = widget->nextInFocusChain()) {
        if (designed.contains(widget))
            chain << widget;
    }
    chain.prepend(window.Artist);
    QCOMPARE(chain, designed);
}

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
    chooserWatch.setInterval(10);
    connect(&chooserWatch, &QTimer::timeout, &window, [&] {
        auto *chooser = window.findChild<ProfileChooser *>();
        if (chooser && chooser->isVisible()) {
            chooserWatch.stop();
            chooser->profileBox->setCurrentIndex(1);
            chooser->okButton->click();
        }
    });
    chooserWatch.start();
    QVERIFY(window.Startup());
    QVERIFY(window.isVisible());
    QCOMPARE(window.Db.Count(), 0);
    QCOMPARE(selectedText(window.Artist), QStringLiteral("(ALL MEDIA)"));
    QCOMPARE(selectedText(window.Album), QStringLiteral("(ALL)"));

    window.MediaFolders->click();
    auto *folders = window.findChild<MediaFoldersWindow *>();
    QVERIFY(folders);
    folders->setFolderPicker([&](QWidget *) { return user.music; });
    folders->Add->click();
    folders->Done->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Db.Count(), 3, 30000);
    QTRY_VERIFY(!window.ProgBar->isVisible());

    // The new music shows under the selection a new user starts with.
    QCOMPARE(selectedText(window.Artist), QStringLiteral("(ALL MEDIA)"));
    QCOMPARE(selectedText(window.Album), QStringLiteral("(ALL)"));
    QCOMPARE(listedFiles(window), names);
    QCOMPARE(texts(window.Artist).mid(0, 3), (QStringList{"(ALL MEDIA)", "(All Video)", "(All Music)"}));
    window.hide();
}

void MainWindowTest::resizedWindowAndColumnsComeBackAtTheNextStart()
{
    NewUser user;
    SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    const QRect moved(40, 50, 900, 700);
    QSize defaultButton;
    int defaultTrackHeight = 0;
    int defaultRemoteHeight = 0;
    {
        MainWindow first(user.dataFolder, platform_.Services());
        QVERIFY(first.Startup());
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(first.width() >= 669 && first.height() >= 465);
        defaultButton = first.SyncBtn->size();
        defaultTrackHeight = first.TrackView->height();
        defaultRemoteHeight = first.RemoteLib->height();
        first.setGeometry(moved);
        // The user drags the title column wider.
        first.TrackView->header()->resizeSection(TrackRow::Title, 333);
        QTRY_COMPARE(first.geometry().size(), moved.size());
        first.SaveWindowLayout();
        first.hide();
    }
    MainWindow second(user.dataFolder, platform_.Services());
    QVERIFY(second.Startup());
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.geometry(), moved);
    QCOMPARE(second.TrackView->columnWidth(TrackRow::Title), 333);
    // The lists took the new room; the buttons kept their size.
    QVERIFY(second.TrackView->height() > defaultTrackHeight);
    QVERIFY(second.RemoteLib->height() > defaultRemoteHeight);
    QVERIFY(second.TrackView->width() > 800);
    QCOMPARE(second.SyncBtn->size(), defaultButton);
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
        QVERIFY(file.write(QByteArray(3 * 1024 * 1024 + 12345, 'x')) > 0);
    }
    QFile db(QDir(user.dataFolder).filePath(QStringLiteral("Db.txt")));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("DBVersion=2\r\n");
    db.write((song + QStringLiteral("|Rock|Band|Band|Album|2001|01|Song|1|1\r\n")).toUtf8());
    db.write((user.music + QStringLiteral("/gone.mp3|Rock|Band|Band|Album|2001|02|Gone|1|2\r\n")).toUtf8());
    db.close();

    MainWindow window(user.dataFolder, platform_.Services());
    QVERIFY(window.Startup());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(listedFiles(window), QStringList{"song.mp3"});
    const QString shown = window.TrackView->model()->index(0, TrackRow::FileSize).data().toString();
    QCOMPARE(shown, NumberFormat::FileSize(QFileInfo(song).size()));
    QVERIFY(!shown.isEmpty());
    QVERIFY(window.TrackView->columnWidth(TrackRow::FileSize)
            >= static_cast<const QAbstractItemView *>(window.TrackView)->sizeHintForColumn(TrackRow::FileSize));
    window.hide();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
