/*
 * Checks how a player is recognised by the files in its folders and what a match sets off. The
 * fixture lays out a player in a temporary folder and gives the detector a DeviceRecorder, which
 * applies the choice to a real session and keeps the calls in order. Tests put files on the
 * player, run the detector directly or through a drive arrival, and then compare the stored
 * profile, the card serial and the list of calls. The last test lets a MountMonitor deliver the
 * arrivals.
 */
#include "DeviceRecorder.h"
#include "device/DeviceDetector.h"

#include "support/FakePlatform.h"
#include "platform/DriveType.h"
#include "platform/MountMonitor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A player folder in a temporary directory stands for the mounted player; the profiles
// ONE and TWO both look at \MUSIC and \VIDEO, OFF has detection switched off.
class DeviceDetectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        player = dir.filePath(QStringLiteral("PLAYER"));
        ASSERT_TRUE(QDir().mkpath(player));
        recorder.setRemoteDrive(player);
        // ForgetCard sets the serial to 0 and leaves no entry in calls, so this other value is
        // what shows whether it ran.
        recorder.RemoteSerial = QStringLiteral("12345");
        recorder.session.profiles.LoadProfilesFromText("OLD|Old Player|\\OLDM|mp3||\\OLDV|avi||1\n"
                                      "ONE|First|\\MUSIC|mp3||\\VIDEO|avi||1\n"
                                      "OFF|Not detected|\\MUSIC|mp3||\\VIDEO|avi||0\n"
                                      "MIX|One folder|\\MEDIA|mp3||\\MEDIA|avi||1\n"
                                      "TWO|Second|\\MUSIC|mp3,wma||\\VIDEO|avi||1\n");
    }

    // Goes straight to the session and not through actions(), so calls is still empty when the
    // detector starts.
    void makeCurrent(const QString &key)
    {
        ASSERT_TRUE(recorder.makeCurrent(key));
    }

    QTemporaryDir dir;
    QString player;
    // Declared before state and detector, which are both built from it: members are set up in the
    // order of declaration and destroyed in reverse.
    DeviceRecorder recorder;
    Settings &state = recorder.session.settings;
    DeviceDetector detector{recorder.session.profile, recorder.session.profiles, recorder.actions()};
};

TEST_F(DeviceDetectorTest, TestPathWantsAnOrdinaryFile)
{
    const QString folder = player + QStringLiteral("/T");
    EXPECT_FALSE(DeviceDetector::TestPath(folder)) << "missing";
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    EXPECT_FALSE(DeviceDetector::TestPath(folder)) << "only a folder";
    touch(folder + QStringLiteral("/.hidden.mp3"));
    EXPECT_FALSE(DeviceDetector::TestPath(folder)) << "only a hidden file";
    // The link is made before its target; the next line creates the target, so at the check below
    // it leads to a real file and is still not counted.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.mp3")), folder + QStringLiteral("/link.mp3")));
    touch(dir.filePath(QStringLiteral("elsewhere.mp3")));
    EXPECT_FALSE(DeviceDetector::TestPath(folder)) << "only a symlink";
    touch(folder + QStringLiteral("/song.mp3"));
    EXPECT_TRUE(DeviceDetector::TestPath(folder));
    EXPECT_TRUE(DeviceDetector::TestPath(folder + QStringLiteral("/")));
    EXPECT_FALSE(DeviceDetector::TestPath(QString()));
}

// ONE and TWO both match the same two folders, and TWO is taken because it stands later in the
// list. The profile changes from OLD to TWO, so the library is rebuilt after the settings are
// written.
TEST_F(DeviceDetectorTest, LaterMatchingProfileWins)
{
    makeCurrent(QStringLiteral("OLD"));
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    detector.DetectProfile();
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("TWO"));
    EXPECT_EQ(recorder.session.profile.Key(), QStringLiteral("TWO"));
    EXPECT_EQ(recorder.session.profile.AudioTargetPath(), player + QStringLiteral("/MUSIC"));
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("0"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SetProfile TWO"), QStringLiteral("WriteSettings"),
                                           QStringLiteral("RebuildLibrary"), QStringLiteral("UpdateRmtStats")}));
}

TEST_F(DeviceDetectorTest, BothFoldersMustHoldFiles)
{
    makeCurrent(QStringLiteral("OLD"));
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    // An existing but empty VIDEO folder is no match, and without a match nothing is touched: no
    // call is made and the serial stays.
    ASSERT_TRUE(QDir().mkpath(player + QStringLiteral("/VIDEO")));
    detector.DetectProfile();
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("OLD"));
    EXPECT_EQ(recorder.session.profile.Key(), QStringLiteral("OLD"));
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("12345"));
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join(u',').toStdString();
}

TEST_F(DeviceDetectorTest, ProfileWithDetectionOffIsNeverChosen)
{
    // Loading replaces the fixture's list, in which TWO would match these files; now OFF is the
    // one candidate.
    recorder.session.profiles.LoadProfilesFromText("OFF|Not detected|\\MUSIC|mp3||\\VIDEO|avi||0\n");
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    EXPECT_EQ(detector.DetectedKey(), QString());
    detector.DetectProfile();
    EXPECT_TRUE(state.RemoteProfile.isEmpty());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DeviceDetectorTest, OneFolderForBothKinds)
{
    // MIX names \MEDIA for both kinds, so a single file is enough for both folders; no avi is
    // needed.
    touch(player + QStringLiteral("/MEDIA/a.mp3"));
    EXPECT_EQ(detector.DetectedKey(), QStringLiteral("MIX"));
}

TEST_F(DeviceDetectorTest, SameProfileAgainReidentifiesTheCardWithoutRebuild)
{
    // The detected key equals the stored one, so RebuildLibrary is left out, but the settings are
    // still written and the serial still goes back to 0.
    makeCurrent(QStringLiteral("TWO"));
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    detector.DetectProfile();
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("0"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SetProfile TWO"), QStringLiteral("WriteSettings"),
                                           QStringLiteral("UpdateRmtStats")}));
}

TEST_F(DeviceDetectorTest, NoCurrentProfileCountsAsChanged)
{
    touch(player + QStringLiteral("/OLDM/a.mp3"));
    touch(player + QStringLiteral("/OLDV/b.avi"));
    detector.DetectProfile();
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("OLD"));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("RebuildLibrary")));
}

TEST_F(DeviceDetectorTest, NoPlayerChosenDetectsNothing)
{
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    recorder.setRemoteDrive(QString());
    EXPECT_EQ(detector.DetectedKey(), QString());
}

struct ArrivalCase {
    const char *name;
    const char *mountPoint;  // "$" stands for the player's mount point
    const char *type;
    bool detects;
};

class DriveArrival : public DeviceDetectorTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(DriveArrival, OnlyARemovableDriveAtThePlayerCounts)
{
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    QString point = QString::fromLatin1(GetParam().mountPoint);
    point.replace(QLatin1Char('$'), player);
    detector.DriveInserted(point, QString::fromLatin1(GetParam().type));
    if (GetParam().detects) {
        // DriveInserted refreshes the figures before it chooses a profile. value(0) gives an empty
        // text when calls is empty, so a failure is reported and does not read past the end.
        EXPECT_EQ(recorder.calls.value(0), QStringLiteral("UpdateRmtStats"));
        EXPECT_EQ(state.RemoteProfile, QStringLiteral("TWO"));
    } else {
        EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join(u',').toStdString();
        EXPECT_TRUE(state.RemoteProfile.isEmpty());
    }
}

// The type must match exactly, capitals included. The mount point is compared as a folder: a slash
// at the end makes no difference, but a folder inside the player is not the player.
INSTANTIATE_TEST_SUITE_P(Drives, DriveArrival,
                         ::testing::Values(ArrivalCase{"RemovablePlayer", "$", "Removable", true},
                                           ArrivalCase{"TrailingSlash", "$/", "Removable", true},
                                           ArrivalCase{"FixedAtPlayer", "$", "Fixed", false},
                                           ArrivalCase{"RamDiskAtPlayer", "$", "RAM disk", false},
                                           ArrivalCase{"LowerCaseType", "$", "removable", false},
                                           ArrivalCase{"OtherRemovable", "/media/u/OTHER", "Removable", false},
                                           ArrivalCase{"FolderInsidePlayer", "$/MUSIC", "Removable", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeviceDetectorTest, AnyRemovalRefreshesTheFigures)
{
    detector.DriveRemoved(QStringLiteral("/media/u/OTHER"));
    detector.DriveRemoved(player);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("UpdateRmtStats"), QStringLiteral("UpdateRmtStats")}));
}

// The monitor and the detector together: several drives at once, in mount-table order.
TEST_F(DeviceDetectorTest, MonitorArrivalsReachTheDetectorInOrder)
{
    touch(player + QStringLiteral("/MUSIC/a.mp3"));
    touch(player + QStringLiteral("/VIDEO/b.avi"));
    FakeMountTable mounts;
    FakeVolumeInfo volumes;
    volumes.add(QStringLiteral("/media/E"), DriveType::Removable);
    volumes.add(player, DriveType::Removable);
    MountMonitor monitor(mounts, volumes);
    QStringList seen;
    QObject::connect(&monitor, &MountMonitor::DriveInserted, [&](const QString &point, const QString &type) {
        seen << point;
        detector.DriveInserted(point, type);
    });
    // Started while the table is empty, so both drives mounted afterwards count as arrivals at the
    // next Refresh.
    monitor.Start();
    mounts.mount(QStringLiteral("/media/E"));
    mounts.mount(player);
    monitor.Refresh();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/media/E"), player}));
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("TWO"));
    // Both belong to the player's arrival, one on insertion and one at the end of the detection;
    // /media/E is not the player and gives none.
    EXPECT_EQ(recorder.calls.count(QStringLiteral("UpdateRmtStats")), 2);
}

} // namespace
