/*
 * Tests the profile chooser twice over: alone, with a local state and recording callbacks, and
 * inside the main window's startup and menu. Before each test the global program state is replaced
 * and the settings and data folders are emptied, so every test begins as a first run unless it
 * stores a choice itself. Modal boxes and the first-run chooser block the call that opens them.
 * Polling timers therefore have to be armed beforehand, and they act from within the nested event
 * loop.
 */
#include "app/Main.h"
#include "app/ProgramState.h"
#include "device/ProfileList.h"
#include "device/mediaProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// SAN and SA2 share the title Twin on purpose, to show which one the list selects. With the
// placeholder at index 0, GEN is at index 1 and the list has four entries.
const char *const kProfiles = "GEN|Generic Player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4||1\r\n"
                              "SAN|Twin|\\Music|mp3||\\Video|mp4||0\r\n"
                              "SA2|Twin|\\Music|mp3,ogg||\\Video|mp4||0\r\n";

// Runs `action` on the first modal box that opens (the message box of OK), then closes it.
void onNextMessageBox(const std::function<void(QMessageBox *)> &action)
{
    // Must be called before the click that opens the box, since that click does not return until
    // the box is closed. The action is copied into the timer's lambda, but variables it captures
    // by reference must still exist when the box appears.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so that events handled inside it cannot trigger a
            // second round.
            timer->stop();
            timer->deleteLater();
            action(box);
            box->close();
        }
    });
    timer->start(10);
}

// Runs `action` on the chooser as soon as the main window has opened it.
void onChooser(Main &window, const std::function<void(mediaProfile *)> &action)
{
    // Owned by the window, so a timer that never finds its chooser goes away with it.
    auto *timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, [&window, timer, action] {
        auto *chooser = window.findChild<mediaProfile *>();
        // The chooser may exist before it is shown, so finding the child is not enough.
        if (chooser && chooser->isVisible()) {
            timer->stop();
            action(chooser);
        }
    });
    timer->start(10);
}

// QSettings cannot be copied; returning it by value works because C++17 builds it directly in the
// caller. Each call resolves the file anew under the path set in init().
QSettings storedSettings()
{
    return QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
}

} // namespace

// Qt Test runs the private slots as tests, calling init() and cleanup() around each one and around
// each data row. A slot ending in _data supplies the rows for the test of the same name.
class mediaProfileTest : public QObject {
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
    // The program state is global, so it is kept here during a test and put back in cleanup().
    ProgramState saved_;
    ProfileList profiles_;
    // One folder serves the whole test object, which is why init() has to empty its subfolders.
    QTemporaryDir dir_;
    QString dataFolder_;
};

void mediaProfileTest::init()
{
    saved_ = program();
    program() = ProgramState();
    QVERIFY(dir_.isValid());
    // Both formats are redirected before any settings are opened, which keeps the user's own files
    // out of the tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    dataFolder_ = dir_.filePath(QStringLiteral("data"));
    QDir(dataFolder_).removeRecursively();
    // A choice stored by an earlier test would otherwise make the next startup skip the first run.
    QDir(dir_.filePath(QStringLiteral("config"))).removeRecursively();
    QVERIFY(QDir().mkpath(dataFolder_));
    // The same profiles are provided twice: on disk for tests that start the main window, and in
    // profiles_ for those that build the chooser directly.
    QFile file(QDir(dataFolder_).filePath(QStringLiteral("Profiles.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kProfiles);
    file.close();
    program().DataFolder = dataFolder_;
    profiles_.LoadProfilesFromText(kProfiles);
}

void mediaProfileTest::cleanup()
{
    program() = saved_;
}

void mediaProfileTest::listsOpenOnTheStoredChoice_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QString>("playerText");

    const QStringList mounted{QStringLiteral("/media/u/A"), QStringLiteral("/media/u/B")};
    QTest::newRow("first run") << QString() << QString() << QStringLiteral("- Select a profile") << mounted << QString();
    QTest::newRow("mounted player") << QStringLiteral("GEN") << QStringLiteral("/media/u/B")
                                    << QStringLiteral("GEN Generic Player") << mounted << QStringLiteral("/media/u/B");
    // A remembered player that is not mounted is added after the mounted ones and selected, so
    // this row expects three players instead of two.
    QTest::newRow("player not mounted")
        << QStringLiteral("GEN") << QStringLiteral("/media/u/OLD") << QStringLiteral("GEN Generic Player")
        << (mounted + QStringList{QStringLiteral("/media/u/OLD")}) << QStringLiteral("/media/u/OLD");
    // SAN is stored, yet SA2 is expected: both titles are Twin and the later entry ends up
    // selected.
    QTest::newRow("twin titles, later one") << QStringLiteral("SAN") << QString() << QStringLiteral("SA2 Twin")
                                            << mounted << QString();
}

void mediaProfileTest::listsOpenOnTheStoredChoice()
{
    QFETCH(QString, profile);
    QFETCH(QString, drive);
    ProgramState state;
    state.RemoteProfile = profile;
    state.RemoteDrive = drive;
    // The first-run row has no key to set, so its state stays without a profile.
    if (!profile.isEmpty())
        QVERIFY(profiles_.SetProfile(state, profile));
    mediaProfile chooser(state, profiles_, {}, {QStringLiteral("/media/u/A"), QStringLiteral("/media/u/B")});
    chooser.PopulateProfileList();

    QVERIFY(chooser.isVisible());
    QVERIFY(!chooser.isModal());
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Media Profile"));
    // The placeholder plus the three profiles of kProfiles.
    QCOMPARE(chooser.sProfile->count(), 4);
    QCOMPARE(chooser.sProfile->itemText(0), QStringLiteral("- Select a profile"));
    QVERIFY(!chooser.sProfile->isEditable());
    // QTEST compares with the named column of the current data row.
    QTEST(chooser.sProfile->currentText(), "profileText");
    QStringList players;
    for (int i = 0; i < chooser.rDrive->count(); ++i)
        players << chooser.rDrive->itemText(i);
    QTEST(players, "players");
    QTEST(chooser.rDrive->currentText(), "playerText");
}

void mediaProfileTest::okWithoutProfileSaysSoAndStaysOpen()
{
    ProgramState state;
    int calls = 0;
    // All four callbacks raise the same counter, so a final count of zero proves that none of them
    // ran.
    DeviceActions actions{[&](const QString &) { ++calls; return true; }, [&] { ++calls; }, [&] { ++calls; },
                          [&] { ++calls; }};
    mediaProfile chooser(state, profiles_, actions, {});
    QSignalSpy closed(&chooser, &mediaProfile::Closed);
    chooser.FirstTimeRun();
    QString shown;
    // Armed before the click. By the time the click returns, the box has been read and closed and
    // its text is in shown.
    onNextMessageBox([&](QMessageBox *box) { shown = box->text(); });
    chooser.Ok->click();
    QCOMPARE(shown, QStringLiteral("You must choose a profile!"));
    QVERIFY(chooser.isVisible());
    QCOMPARE(closed.count(), 0);
    QVERIFY(state.FirstRunPending);
    QCOMPARE(calls, 0);
}

void mediaProfileTest::okOnFirstRunStoresTheChoice()
{
    ProgramState state;
    QStringList calls;
    // This callback really sets the profile as well as noting the key, so both the resulting state
    // and the order of the calls can be checked.
    DeviceActions actions{[&](const QString &key) { calls << key; return profiles_.SetProfile(state, key); },
                          [&] { calls << QStringLiteral("write"); }, [&] { calls << QStringLiteral("rebuild"); },
                          [&] { calls << QStringLiteral("stats"); }};
    mediaProfile chooser(state, profiles_, actions, {QStringLiteral("/media/u/P")});
    QSignalSpy closed(&chooser, &mediaProfile::Closed);
    chooser.FirstTimeRun();
    // Opening the chooser does not end the first run; the flag falls when OK accepts a choice.
    QVERIFY(state.FirstRunPending);
    chooser.sProfile->setCurrentIndex(1);
    chooser.rDrive->setCurrentIndex(0);
    chooser.Ok->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!chooser.isVisible());
    QVERIFY(!state.FirstRunPending);
    QCOMPARE(state.RemoteProfile, QStringLiteral("GEN"));
    QCOMPARE(state.RemoteDrive, QStringLiteral("/media/u/P"));
    // Selecting comes before writing, so the new profile is what gets saved. On a first run OK
    // asks for neither a rebuild nor new figures.
    QCOMPARE(calls, (QStringList{QStringLiteral("GEN"), QStringLiteral("write")}));
}

void mediaProfileTest::closingWithoutChoiceKeepsTheRunPending_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close box") << false;
    QTest::newRow("escape key") << true;
}

void mediaProfileTest::closingWithoutChoiceKeepsTheRunPending()
{
    QFETCH(bool, escape);
    ProgramState state;
    int calls = 0;
    DeviceActions actions{[&](const QString &) { ++calls; return true; }, [&] { ++calls; }, [&] { ++calls; },
                          [&] { ++calls; }};
    mediaProfile chooser(state, profiles_, actions, {});
    QSignalSpy closed(&chooser, &mediaProfile::Closed);
    chooser.FirstTimeRun();
    // A profile is picked but never confirmed with OK, so closing has to discard it.
    chooser.sProfile->setCurrentIndex(1);
    // Both ways out must behave alike: Closed is emitted exactly once and the run stays pending.
    if (escape)
        QTest::keyClick(&chooser, Qt::Key_Escape);
    else
        chooser.close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!chooser.isVisible());
    QVERIFY(state.FirstRunPending);
    QVERIFY(state.RemoteProfile.isEmpty());
    QCOMPARE(calls, 0);
}

void mediaProfileTest::browsedMountPointIsOffered()
{
    ProgramState state;
    mediaProfile chooser(state, profiles_, {}, {QStringLiteral("/media/u/A")});
    chooser.PopulateProfileList();
    const QString target = dir_.filePath(QStringLiteral("browsed"));
    QVERIFY(QDir().mkpath(target));
    // Browse opens a modal file dialog and its click blocks until that closes, so the timer has to
    // be running first to answer it from inside.
    auto *timer = new QTimer(&chooser);
    connect(timer, &QTimer::timeout, [timer, target] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            dialog->setDirectory(target);
            dialog->selectFile(target);
            // accept() is protected in QFileDialog, but as a slot it can be invoked by name.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    timer->start(10);
    chooser.Browse->click();
    QCOMPARE(chooser.rDrive->currentText(), QDir::cleanPath(target));
    // The one mounted player plus the browsed folder, which the check above found selected.
    QCOMPARE(chooser.rDrive->count(), 2);
}

void mediaProfileTest::firstRunClosedEndsStartupWithoutWritingAnything()
{
    Main window;
    // Armed before Startup(), which waits for the chooser on a first run and returns false when it
    // is closed without a choice.
    onChooser(window, [](mediaProfile *chooser) { chooser->close(); });
    QVERIFY(!window.Startup());
    QVERIFY(!window.isVisible());
    QCOMPARE(QDir(dataFolder_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Profiles.txt")});
    // Creating a QSettings object does not create its file, so asking for the name here does not
    // disturb the check.
    QVERIFY(!QFileInfo::exists(storedSettings().fileName()));
    QVERIFY(program().FirstRunPending);
}

void mediaProfileTest::firstRunChoiceContinuesStartup()
{
    Main window;
    onChooser(window, [](mediaProfile *chooser) {
        // Index 1 is GEN. No player is picked, so the profile alone is enough for startup to go
        // on.
        chooser->sProfile->setCurrentIndex(1);
        chooser->Ok->click();
    });
    QVERIFY(window.Startup());
    QVERIFY(!program().FirstRunPending);
    QCOMPARE(program().RemoteProfile, QStringLiteral("GEN"));
    QCOMPARE(storedSettings().value(QStringLiteral("RemoteProfile")).toString(), QStringLiteral("GEN"));
    QCOMPARE(window.Frame1->title(), QStringLiteral("Local Library - Generic Player"));
    QCOMPARE(program().ClusterSize, 16384); // no player chosen
    window.hide();
}

void mediaProfileTest::menuOpensOneChooser()
{
    {
        // The inner scope destroys the QSettings object, which flushes the value to disk before
        // the main window reads it.
        QSettings store = storedSettings();
        store.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("SAN"));
    }
    Main window;
    // With a profile stored, startup succeeds without showing the chooser, so no timer is needed
    // to answer it.
    QVERIFY(window.Startup());
    QCOMPARE(window.Frame1->title(), QStringLiteral("Local Library - Twin"));
    // Triggered twice to show that the second request does not create another chooser. The search
    // below would find hidden ones too.
    window.mnuMediaProfile->trigger();
    window.mnuMediaProfile->trigger();
    const auto choosers = window.findChildren<mediaProfile *>();
    QCOMPARE(choosers.size(), 1);
    QVERIFY(choosers.front()->isVisible());
    // SAN was stored, but the list shows SA2, the later entry with the same title, as in the
    // data-driven test above.
    QCOMPARE(choosers.front()->sProfile->currentText(), QStringLiteral("SA2 Twin"));
    choosers.front()->close();
    window.hide();
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so its moc output has
// to be included below.
QTEST_MAIN(mediaProfileTest)
#include "mediaProfileTest.moc"
