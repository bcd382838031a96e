/*
 * Drives the device detector with real mount events: a tmpfs is mounted in a temporary folder, the
 * mount monitor reports it through the event loop, and the fixture passes each signal on to the
 * detector. The detector's effects show up in the recorder, in the session settings and in a
 * settings file that is read back from disk. A volume provider decides whether the mount counts as
 * a removable drive or as the RAM disk it really is. Tests skip themselves when the mount cannot
 * be made.
 */
#include "DeviceRecorder.h"
#include "device/DeviceDetector.h"

#include "support/ScopedMount.h"
#include "support/WaitUntil.h"
#include "platform/DriveType.h"
#include "platform/LinuxMountTable.h"
#include "platform/LinuxVolumeInfo.h"
#include "platform/MountMonitor.h"
#include "platform/VolumeInfo.h"
#include "session/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The monitor's signals need an event loop, so the application object is built on the first call
// and shared by later tests. Everything is static because QCoreApplication keeps a reference to
// argc and uses argv for as long as it lives.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "device_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The kernel calls a tmpfs a RAM disk and a loop image a fixed disk; a real USB stick cannot
// be plugged in by a test. This provider answers like Linux, except that the test's own
// mount point is a removable drive.
class RemovableAt : public VolumeInfoProvider {
public:
    explicit RemovableAt(QString point) : point_(std::move(point)) {}
    std::optional<VolumeStats> Stat(const QString &path) const override { return real_.Stat(path); }
    std::optional<quint64> DeviceOf(const QString &path) const override { return real_.DeviceOf(path); }
    DriveType DriveTypeOf(const MountEntry &mount) const override
    {
        // The match is an exact string comparison, so the point must be spelled as the mount table
        // spells it. Other mounts keep the type the real provider gives them.
        return mount.mountPoint == point_ ? DriveType::Removable : real_.DriveTypeOf(mount);
    }
    QString SerialOf(const MountEntry &mount) const override { return real_.SerialOf(mount); }

private:
    LinuxVolumeInfo real_;
    QString point_;
};

// A failed ASSERT_TRUE returns from this helper but does not stop the calling test. The data
// reaches the disk when the QFile goes out of scope.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
}

// The player is a tmpfs mounted at <tmp>/PLAYER while the monitor watches the kernel's table;
// the settings file lives in the temporary folder too.
class RealPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        // Has to come before the first QSettings is created, otherwise the test would read and
        // write the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        player = dir.filePath(QStringLiteral("PLAYER"));
        ASSERT_TRUE(QDir().mkpath(player));
        recorder.setRemoteDrive(player);
        // A starting value that an accepted arrival replaces with 0, so an untouched 5 shows that
        // nothing was chosen.
        recorder.RemoteSerial = QStringLiteral("5");
        // The two profiles share \VIDEO and differ in the audio folder. A player with MUSIC and
        // VIDEO therefore fits GEN but not NUM, and one with MUSIC alone fits neither.
        recorder.session.profiles.LoadProfilesFromText("NUM|Car Stereo|\\MP3|mp3||\\VIDEO|||0\n"
                                      "GEN|Generic Player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4||1\n");
        // Turns the recorded request into a real write, so a test can check the stored file as
        // well as the call.
        recorder.onWriteSettings = [this] { recorder.session.WriteSettings(); };
        QObject::connect(&monitor, &MountMonitor::DriveInserted,
                         [this](const QString &point, const QString &type) {
                             // Noted before the detector runs, so an arrival is listed even if the
                             // detector ignores it. An entry is the mount point, a space and the
                             // type name, as in "<tmp>/PLAYER RAM disk".
                             inserted << point + QLatin1Char(' ') + type;
                             detector.DriveInserted(point, type);
                         });
        QObject::connect(&monitor, &MountMonitor::DriveRemoved, [this](const QString &point) {
            removed << point;
            detector.DriveRemoved(point);
        });
        // Started last, once the folder exists and both signals are connected, so that no event
        // can go unheard.
        ASSERT_TRUE(monitor.Start());
    }

    // Mounts the player and fills it before the event loop sees the mount.
    std::unique_ptr<ScopedMount> insertPlayer(const QStringList &files)
    {
        // The caller owns the returned mount and must keep it alive while the player is to stay
        // plugged in. A null result means the mount failed, with the reason left in skipReason for
        // GTEST_SKIP.
        QString whyNot;
        auto mount = ScopedMount::Tmpfs(player, 1024 * 1024, whyNot);
        if (!mount) {
            skipReason = whyNot;
            return nullptr;
        }
        for (const QString &file : files)
            touch(player + QLatin1Char('/') + file);
        return mount;
    }

    // Members are built in this order: the recorder comes before the reference and the detector
    // that use it, and the providers come before the monitor. The folder is destroyed last.
    QTemporaryDir dir;
    QString player;
    DeviceRecorder recorder;
    Settings &state = recorder.session.settings;
    DeviceDetector detector{recorder.session.profile, recorder.session.profiles, recorder.actions()};
    // Names a path other than the player's, so in this fixture the tmpfs keeps its real type.
    RemovableAt volumes{QDir(QDir::tempPath()).filePath(QStringLiteral("none"))};
    LinuxMountTable mounts;
    MountMonitor monitor{mounts, volumes};
    QStringList inserted;
    QStringList removed;
    QString skipReason;
};

class RemovablePlayerTest : public RealPlayerTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp starts the monitor, so the player's mount is already classed
        // as removable when it is reported.
        volumes = RemovableAt(dir.filePath(QStringLiteral("PLAYER")));
        RealPlayerTest::SetUp();
    }
};

TEST_F(RemovablePlayerTest, MountingAMatchingPlayerMakesItsProfileCurrentAndSavesIt)
{
    auto mount = insertPlayer({QStringLiteral("MUSIC/song.mp3"), QStringLiteral("VIDEO/clip.avi")});
    if (!mount)
        GTEST_SKIP() << skipReason.toStdString();
    // The signal arrives through the event loop, so the result has to be waited for. On failure
    // the recorded calls show how far the detector got.
    ASSERT_TRUE(waitUntil([&] { return state.RemoteProfile == QLatin1String("GEN"); }))
        << recorder.calls.join(u',').toStdString();
    EXPECT_EQ(recorder.session.profile.Key(), QStringLiteral("GEN"));
    EXPECT_EQ(recorder.session.profile.AudioTargetPath(), player + QStringLiteral("/MUSIC"));
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("0"));
    // A separate QSettings object reads back what WriteSettings stored, which the session's own
    // state could not prove.
    const QSettings stored(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    EXPECT_EQ(stored.value(QStringLiteral("RemoteProfile")).toString(), QStringLiteral("GEN"));
    EXPECT_EQ(stored.value(QStringLiteral("RemoteDrive")).toString(), player);
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("RebuildLibrary")));

    const PlayerVolume volume(mounts, volumes, {dir.filePath(QStringLiteral("data")), QDir::homePath()});
    EXPECT_TRUE(volume.MediaPresent(player));
    EXPECT_EQ(volume.Figures(player).driveTypeName, QStringLiteral("Removable"));

    // Pulling the player: the figures are refreshed and the player counts as absent.
    recorder.calls.clear();
    // The calls were cleared just before, so the UpdateRmtStats checked below belongs to the
    // removal and not to the arrival.
    mount->unmount();
    ASSERT_TRUE(waitUntil([&] { return removed.contains(player); }));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("UpdateRmtStats")));
    EXPECT_FALSE(volume.MediaPresent(player));
    EXPECT_FALSE(volume.Figures(player).ok);
    // With the player gone there are no figures to read, and the cluster size is still a usable
    // 16384.
    EXPECT_EQ(volume.ClusterSizeOf(player), 16384);
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("GEN")) << "the profile stays chosen";
}

TEST_F(RemovablePlayerTest, PlayerWithoutMatchingFoldersChangesNothing)
{
    // MUSIC fits GEN's audio folder, but the missing VIDEO folder keeps the profile from matching.
    auto mount = insertPlayer({QStringLiteral("MUSIC/song.mp3")});
    if (!mount)
        GTEST_SKIP() << skipReason.toStdString();
    // This call shows that the detector has handled the arrival. Without waiting for it, the
    // checks that nothing changed would pass before anything had happened.
    ASSERT_TRUE(waitUntil([&] { return recorder.calls.contains(QStringLiteral("UpdateRmtStats")); }));
    EXPECT_TRUE(state.RemoteProfile.isEmpty());
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("5"));
    EXPECT_FALSE(QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora")).contains(QStringLiteral("RemoteProfile")));
}

TEST_F(RealPlayerTest, RamDiskAtThePlayersPathIsNotAPlayerArrival)
{
    // The same files that select GEN on a removable drive, so the drive type alone makes the
    // difference here.
    auto mount = insertPlayer({QStringLiteral("MUSIC/song.mp3"), QStringLiteral("VIDEO/clip.avi")});
    if (!mount)
        GTEST_SKIP() << skipReason.toStdString();
    // Waits on the fixture's own list because the detector is expected to make no call that could
    // be waited for.
    ASSERT_TRUE(waitUntil([&] { return inserted.contains(player + QStringLiteral(" RAM disk")); }))
        << inserted.join(u',').toStdString();
    EXPECT_TRUE(state.RemoteProfile.isEmpty());
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join(u',').toStdString();
}

} // namespace
