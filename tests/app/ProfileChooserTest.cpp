/*
 * Checks the profile chooser by itself and as part of the program's startup. The tests of the
 * chooser alone mostly work over a DeviceRecorder, whose session takes the choice and whose call
 * list shows which actions ran and in what order. The last three tests start a whole MainWindow on
 * a data folder and reach the chooser through Startup() or the menu. Before each test init()
 * empties the data and settings folders, so a choice stored by one test is not seen by the next.
 * Code that has to act on a blocking dialog is put on a timer before the call that opens it.
 */
#include "app/MainWindow.h"
#include "device/DeviceRecorder.h"
#include "support/PanelControls.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "device/ProfileList.h"
#include "app/ProfileChooser.h"
#include "platform/LinuxPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// One profile per line, its fields split by bars. The order counts: the tests pick GEN as index 1,
// right after the prompt entry. SAN and SA2 share the title Twin on purpose, to show what happens
// when titles clash.
const char *const kProfiles = "GEN|Generic Player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4||1\r\n"
                              "SAN|Twin|\\Music|mp3||\\Video|mp4||0\r\n"
                              "SA2|Twin|\\Music|mp3,ogg||\\Video|mp4||0\r\n";

// Runs `action` on the first modal box that opens (the message box of OK), then closes it.
void onNextMessageBox(const std::function<void(QMessageBox *)> &action)
{
    // On the heap because this function returns long before the box opens. With qApp as parent the
    // timer is still freed if no box ever comes.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so that it cannot fire a second time.
            timer->stop();
            timer->deleteLater();
            action(box);
            // Closing the box ends its event loop, which lets the call that opened it return.
            box->close();
        }
    });
    timer->start(10);
}

// Runs `action` on the chooser as soon as the main window has opened it.
void onChooser(MainWindow &window, const std::function<void(ProfileChooser *)> &action)
{
    // A child of the window, so it cannot fire after the window that the lambda refers to is gone.
    auto *timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, [&window, timer, action] {
        // The chooser does not exist yet when the timer starts, so it is looked up on each tick
        // and used only once it is visible.
        auto *chooser = window.findChild<ProfileChooser *>();
        if (chooser && chooser->isVisible()) {
            timer->stop();
            action(chooser);
        }
    });
    timer->start(10);
}

// Opens the store whose place init() sets with setPath(). QSettings cannot be copied, so the
// object has to be returned directly as a temporary, which C++17 builds in place.
QSettings storedSettings()
{
    return QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
}

} // namespace

class ProfileChooserTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsOpenOnTheStoredChoice_data();
    void listsOpenOnTheStoredChoice();
    void okWithoutProfileSaysSoAndStaysOpen();
    void okOnFirstRunStoresTheChoice();
    void closingWithoutChoiceKeepsTheRunPending_data();
    void closingWithoutChoiceKeepsTheRunPending();
    void browsedMountPointIsOffered();

    void firstRunClosedEndsStartupWithoutWritingAnything();
    void firstRunChoiceContinuesStartup();
    void menuOpensOneChooser();

private:
    ProfileList profiles_;
    // Lives as long as the test object and is shared by all the tests, which is why init() clears
    // the folders in it.
    QTemporaryDir dir_;
    QString dataFolder_;
    LinuxPlatform platform_;
};

void ProfileChooserTest::init()
{
    // Sizes are compared as text, such as "7.4 GB", so the decimal point must not depend on the
    // machine's locale.
    QLocale::setDefault(QLocale::c());
    QVERIFY(dir_.isValid());
    // setPath() affects only QSettings objects made later, so it comes before any window is built.
    // It keeps the tests away from the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    dataFolder_ = dir_.filePath(QStringLiteral("data"));
    QDir(dataFolder_).removeRecursively();
    QDir(dir_.filePath(QStringLiteral("config"))).removeRecursively();
    QVERIFY(QDir().mkpath(dataFolder_));
    QFile file(QDir(dataFolder_).filePath(QStringLiteral("Profiles.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same text goes to disk for the MainWindow tests and into profiles_ for the tests that
    // build a chooser directly.
    file.write(kProfiles);
    file.close();
    profiles_.LoadProfilesFromText(kProfiles);
}

void ProfileChooserTest::cleanup() {}

// Two mounted players: one with a label, one without.
static QList<RemovableVolume> mountedPlayers()
{
    return {{QStringLiteral("/media/u/A"), QStringLiteral("PLAYER"), 7945000000},
            {QStringLiteral("/media/u/B"), QString(), 0}};
}

void ProfileChooserTest::listsOpenOnTheStoredChoice_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QString>("playerText");

    // 7945000000 bytes divided by 1024 three times is 7.399, shown as 7.4 GB. The second player
    // has no label and a size of 0, so its folder name B stands in and no size is shown.
    const QStringList mounted{QStringLiteral("PLAYER (7.4 GB) - /media/u/A"), QStringLiteral("B - /media/u/B")};
    QTest::newRow("first run") << QString() << QString() << QStringLiteral("- Select a profile") << mounted << QString();
    QTest::newRow("mounted player") << QStringLiteral("GEN") << QStringLiteral("/media/u/A")
                                    << QStringLiteral("GEN Generic Player") << mounted << mounted.at(0);
    // A stored player that is not mounted is added at the end and selected, so opening the chooser
    // does not lose the stored choice.
    QTest::newRow("player not mounted")
        << QStringLiteral("GEN") << QStringLiteral("/media/u/OLD") << QStringLiteral("GEN Generic Player")
        << (mounted + QStringList{QStringLiteral("/media/u/OLD")}) << QStringLiteral("/media/u/OLD");
    // SAN is stored but SA2 is shown: the two titles are the same, and the later profile ends up
    // selected.
    QTest::newRow("twin titles, later one") << QStringLiteral("SAN") << QString() << QStringLiteral("SA2 Twin")
                                            << mounted << QString();
}

void ProfileChooserTest::listsOpenOnTheStoredChoice()
{
    QFETCH(QString, profile);
    QFETCH(QString, drive);
    DeviceRecorder recorder;
    recorder.session.profiles.LoadProfilesFromText(kProfiles);
    recorder.setRemoteDrive(drive);
    if (!profile.isEmpty())
        QVERIFY(recorder.makeCurrent(profile));
    // The actions are left empty because this test never presses OK.
    ProfileChooser chooser(recorder.session.profile, profile, profiles_, {}, mountedPlayers());
    chooser.PopulateProfileList();

    // The test never calls show(), so PopulateProfileList() must have opened the chooser.
    QVERIFY(chooser.isVisible());
    QVERIFY(!chooser.isModal());
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Media Profile"));
    QCOMPARE(chooser.playerLabel->text(), QStringLiteral("Player folder:"));
    // The prompt and the three profiles.
    QCOMPARE(chooser.profileBox->count(), 4);
    QCOMPARE(chooser.profileBox->itemText(0), QStringLiteral("- Select a profile"));
    QVERIFY(!chooser.profileBox->isEditable());
    // QTEST compares with the named column of the current data row.
    QTEST(chooser.profileBox->currentText(), "profileText");
    QStringList players;
    for (int i = 0; i < chooser.playerBox->count(); ++i)
        players << chooser.playerBox->itemText(i);
    QTEST(players, "players");
    QTEST(chooser.playerBox->currentText(), "playerText");
}

void ProfileChooserTest::okWithoutProfileSaysSoAndStaysOpen()
{
    DeviceRecorder recorder;
    ProfileChooser chooser(recorder.session.profile, QString(), profiles_, recorder.actions(), {});
    QSignalSpy closed(&chooser, &ProfileChooser::Closed);
    chooser.FirstTimeRun();
    QString shown;
    // Set up before the click, because the click does not return until the message box is closed.
    onNextMessageBox([&](QMessageBox *box) { shown = box->text(); });
    chooser.okButton->click();
    QCOMPARE(shown, QStringLiteral("You must choose a profile!"));
    QVERIFY(chooser.isVisible());
    QCOMPARE(closed.count(), 0);
    QVERIFY(recorder.calls.isEmpty());
}

void ProfileChooserTest::okOnFirstRunStoresTheChoice()
{
    DeviceRecorder recorder;
    recorder.session.profiles.LoadProfilesFromText(kProfiles);
    ProfileChooser chooser(recorder.session.profile, QString(), profiles_, recorder.actions(),
                           {{QStringLiteral("/media/u/P"), QStringLiteral("PLAYER"), 7945000000}});
    QSignalSpy closed(&chooser, &ProfileChooser::Closed);
    chooser.FirstTimeRun();
    chooser.profileBox->setCurrentIndex(1);
    chooser.playerBox->setCurrentIndex(0);
    // The item shows the label and size; the mount point is what gets stored.
    QVERIFY(chooser.playerBox->currentText().startsWith(QStringLiteral("PLAYER (")));
    chooser.okButton->click();
    QCOMPARE(closed.count(), 1);
    // The signal's argument tells the two endings apart: true after a stored choice, false when
    // the chooser is just closed.
    QCOMPARE(closed.at(0).at(0).toBool(), true);
    QVERIFY(!chooser.isVisible());
    QCOMPARE(recorder.session.settings.RemoteProfile, QStringLiteral("GEN"));
    QCOMPARE(recorder.session.settings.RemoteDrive, QStringLiteral("/media/u/P"));
    // The order matters here: the profile is set first and the settings are written after it.
    QCOMPARE(recorder.calls, (QStringList{QStringLiteral("SetProfile GEN"), QStringLiteral("WriteSettings")}));
}

void ProfileChooserTest::closingWithoutChoiceKeepsTheRunPending_data()
{
    // The two ways out reach the chooser by different events, a close event and a key press, and
    // must end alike.
    QTest::addColumn<bool>("escape");
    QTest::newRow("close box") << false;
    QTest::newRow("escape key") << true;
}

void ProfileChooserTest::closingWithoutChoiceKeepsTheRunPending()
{
    QFETCH(bool, escape);
    DeviceRecorder recorder;
    ProfileChooser chooser(recorder.session.profile, QString(), profiles_, recorder.actions(), {});
    QSignalSpy closed(&chooser, &ProfileChooser::Closed);
    chooser.FirstTimeRun();
    // A profile is picked but not confirmed. The settings must still be empty at the end, since
    // picking alone stores nothing.
    chooser.profileBox->setCurrentIndex(1);
    if (escape)
        QTest::keyClick(&chooser, Qt::Key_Escape);
    else
        chooser.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QVERIFY(!chooser.isVisible());
    QVERIFY(recorder.session.settings.RemoteProfile.isEmpty());
    QVERIFY(recorder.calls.isEmpty());
}

void ProfileChooserTest::browsedMountPointIsOffered()
{
    ActiveProfile active;
    ProfileChooser chooser(active, QString(), profiles_, {}, {{QStringLiteral("/media/u/A"), QString(), 0}});
    chooser.PopulateProfileList();
    const QString target = dir_.filePath(QStringLiteral("browsed"));
    QString start;
    // The second argument is the folder where browsing starts. The answer ends in a slash, to
    // check that the path is cleaned before it is listed.
    chooser.SetFolderPicker([&](QWidget *, const QString &from) {
        start = from;
        return target + QStringLiteral("/");
    });
    chooser.browseButton->click();
    QCOMPARE(start, QStringLiteral("/media"));  // no player stored: the usual mount folder
    QCOMPARE(chooser.playerBox->currentText(), QDir::cleanPath(target));
    // The mounted player and the browsed folder. That folder is never created, so it is offered
    // without having to exist.
    QCOMPARE(chooser.playerBox->count(), 2);
}

void ProfileChooserTest::firstRunClosedEndsStartupWithoutWritingAnything()
{
    MainWindow window(dataFolder_, platform_.Services());
    // Must come before Startup(), which waits for the chooser and returns only after it has
    // closed.
    onChooser(window, [](ProfileChooser *chooser) { chooser->close(); });
    QVERIFY(!window.Startup());
    QVERIFY(!window.isVisible());
    // Hidden files are listed too, so a leftover with a leading dot would also fail the test.
    QCOMPARE(QDir(dataFolder_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Profiles.txt")});
    QVERIFY(!QFileInfo::exists(storedSettings().fileName()));
    QVERIFY(window.session().settings.FirstRunPending);
}

void ProfileChooserTest::firstRunChoiceContinuesStartup()
{
    MainWindow window(dataFolder_, platform_.Services());
    onChooser(window, [](ProfileChooser *chooser) {
        chooser->profileBox->setCurrentIndex(1);
        chooser->okButton->click();
    });
    QVERIFY(window.Startup());
    // Startup() returns before all the work is done; the rest runs from the event loop, which this
    // wait keeps going for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
    QVERIFY(!window.session().settings.FirstRunPending);
    QCOMPARE(window.session().settings.RemoteProfile, QStringLiteral("GEN"));
    // Read through a new QSettings object, so this checks the stored value and not the session's
    // copy.
    QCOMPARE(storedSettings().value(QStringLiteral("RemoteProfile")).toString(), QStringLiteral("GEN"));
    QCOMPARE(PanelControls::libraryFrame(&window)->title(), QStringLiteral("Local Library - Generic Player"));
    QCOMPARE(window.mobile().library().Player().ClusterSize, 16384); // no player chosen
    window.hide();
}

void ProfileChooserTest::menuOpensOneChooser()
{
    {
        // The inner block destroys this object before the window is built, which writes the value
        // out for the window to read.
        QSettings store = storedSettings();
        store.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("SAN"));
    }
    MainWindow window(dataFolder_, platform_.Services());
    // No timer is needed to answer a chooser: with a profile already stored, startup goes on by
    // itself.
    QVERIFY(window.Startup());
    QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
    QCOMPARE(PanelControls::libraryFrame(&window)->title(), QStringLiteral("Local Library - Twin"));
    QAction *chooseProfile = PanelControls::command(window, "&Media", "&Choose Media Profile");
    chooseProfile->trigger();
    // The chooser is not modal, so the first trigger returns with it still open, and the second
    // must reuse it.
    chooseProfile->trigger();
    const auto choosers = window.findChildren<ProfileChooser *>();
    QCOMPARE(choosers.size(), 1);
    QVERIFY(choosers.front()->isVisible());
    QCOMPARE(choosers.front()->profileBox->currentText(), QStringLiteral("SA2 Twin"));
    choosers.front()->close();
    window.hide();
}

QTEST_MAIN(ProfileChooserTest)
#include "ProfileChooserTest.moc"
