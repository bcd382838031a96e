/*
 * Checks how a player volume is recognised and described, using a fake mount table and fake volume
 * data. The fixture builds one desktop with a card, a second disk, a data stick and a row of
 * system mounts; each test adjusts those fakes and then asks a PlayerVolume about a path. Presence
 * is the base rule: the block size and the figures fall back to defaults for a path that is not a
 * present player.
 */
#include "support/FakePlatform.h"
#include "platform/DriveType.h"
#include "platform/VolumeInfo.h"

#include <gtest/gtest.h>

namespace {

// A desktop with a card at /media/u/CARD, a second disk at /srv, the home folder on "/" and
// the data folder on its own removable stick at /media/u/DATA.
class PlayerVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mounts.mount(QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"));
        volumes.add(QStringLiteral("/"), DriveType::Fixed);
        mounts.mount(QStringLiteral("/media/u/CARD"));
        FakeVolumeInfo::Volume &card = volumes.add(QStringLiteral("/media/u/CARD"), DriveType::Removable);
        card.serial = QStringLiteral("-559038737");
        // The figures tests read back the first two values as total and free bytes, the cluster
        // test the third as block size; 32768 differs from the fallback of 16384, so the two
        // cannot be mistaken for each other.
        card.stats = VolumeStats{2000000000, 1500000000, 32768, 9};
        mounts.mount(QStringLiteral("/media/u/DATA"));
        volumes.add(QStringLiteral("/media/u/DATA"), DriveType::Removable);
        mounts.mount(QStringLiteral("/srv"), QStringLiteral("/dev/sdb1"), QStringLiteral("ext4"));
        volumes.add(QStringLiteral("/srv"), DriveType::Fixed);
        // All of these are mounted and Removable, so the drive type cannot be what rules one out;
        // only the path can. The last two must still pass: /run/media/u/STICK lies below an
        // excluded folder, and /runner merely starts with the same letters as /run.
        for (const char *system : {"/run/user/1000/doc", "/run", "/proc/sys/fs/binfmt_misc",
                                   "/sys/fs/cgroup", "/dev/shm", "/run/media", "/run/media/u/STICK",
                                   "/runner"}) {
            mounts.mount(QLatin1String(system), QStringLiteral("/dev/sdd1"));
            volumes.add(QLatin1String(system), DriveType::Removable);
        }
    }

    PlayerVolume player() const
    {
        // The two folders mark volumes that can't be the player. Tests that change the fakes do so
        // before calling this, so they don't depend on when the object reads its sources.
        return PlayerVolume(mounts, volumes, {QStringLiteral("/media/u/DATA/velmora"), QStringLiteral("/home/u")});
    }

    FakeMountTable mounts;
    FakeVolumeInfo volumes;
};

TEST_F(PlayerVolumeTest, OnlyAMountedPlayerAwayFromOurFoldersIsPresent)
{
    const std::pair<const char *, bool> table[] = {
        {"/media/u/CARD", true},
        {"/media/u/CARD/", true},
        {"/media/u//CARD", true},
        {"/srv", true},                 // any other mounted volume may be the player
        {"", false},                    // no player chosen
        {"media/u/CARD", false},        // relative
        {"/", false},
        {"/media/u", false},            // a folder, not a mount point
        {"/media/u/CARD/MUSIC", false}, // a folder on the player, not its mount point
        {"/media/u/GONE", false},
        {"/media/u/DATA", false},       // holds the data folder
        // System mounts are never a player, removable or not; udisks' /run/media is.
        {"/run/user/1000/doc", false},
        {"/run", false},
        {"/proc/sys/fs/binfmt_misc", false},
        {"/sys/fs/cgroup", false},
        {"/dev/shm", false},
        {"/run/media", false},
        {"/run/media/u/STICK", true},
        {"/runner", true},
    };
    // The card is found under three spellings, as a trailing or doubled slash still names the same
    // mount point, while a relative path is refused even though its text is otherwise right.
    const PlayerVolume volume = player();
    for (const auto &[drive, present] : table)
        EXPECT_EQ(volume.MediaPresent(QString::fromLatin1(drive)), present) << drive;
}

TEST_F(PlayerVolumeTest, VolumeHoldingTheHomeFolderIsNeverThePlayer)
{
    // Home lives on the card's device (e.g. the card is bind-mounted at /home too).
    volumes.volumes[QStringLiteral("/home/u")].device = volumes.volumes[QStringLiteral("/media/u/CARD")].device;
    // Home's path does not lie below the card's mount point, so only the shared device can rule
    // the card out.
    EXPECT_FALSE(player().MediaPresent(QStringLiteral("/media/u/CARD")));
}

TEST_F(PlayerVolumeTest, FailingStatMeansNoMedium)
{
    // The card stays in the mount table; the failing stat alone has to make it absent.
    volumes.volumes[QStringLiteral("/media/u/CARD")].statFails = true;
    const PlayerVolume volume = player();
    EXPECT_FALSE(volume.MediaPresent(QStringLiteral("/media/u/CARD")));
    // The fallback of 16 KiB, 16 * 1024 = 16384, is returned in place of an error, so callers get
    // a usable size even without a medium.
    EXPECT_EQ(volume.ClusterSizeOf(QStringLiteral("/media/u/CARD")), 16384);
    EXPECT_FALSE(volume.Figures(QStringLiteral("/media/u/CARD")).ok);
}

TEST_F(PlayerVolumeTest, ClusterSizeIsTheBlockSizeOrSixteenKiB)
{
    const PlayerVolume volume = player();
    EXPECT_EQ(volume.ClusterSizeOf(QStringLiteral("/media/u/CARD")), 32768);
    EXPECT_EQ(volume.ClusterSizeOf(QStringLiteral("/media/u/GONE")), 16384);
    EXPECT_EQ(volume.ClusterSizeOf(QString()), 16384);
    // A block size of 0 counts as unknown and gives the fallback too, although the card is still
    // present.
    volumes.volumes[QStringLiteral("/media/u/CARD")].stats.blockSize = 0;
    EXPECT_EQ(player().ClusterSizeOf(QStringLiteral("/media/u/CARD")), 16384);
}

TEST_F(PlayerVolumeTest, FiguresOfAPresentPlayer)
{
    // The trailing slash is deliberate: figures must be found for the same spellings that
    // MediaPresent accepts.
    const VolumeFigures figures = player().Figures(QStringLiteral("/media/u/CARD/"));
    EXPECT_TRUE(figures.ok);
    EXPECT_EQ(figures.totalBytes, 2000000000);
    EXPECT_EQ(figures.freeBytes, 1500000000);
    EXPECT_EQ(figures.driveType, DriveType::Removable);
    EXPECT_EQ(figures.driveTypeName, QStringLiteral("Removable"));
    EXPECT_EQ(figures.serial, QStringLiteral("-559038737"));
}

TEST_F(PlayerVolumeTest, FiguresWithoutMediumAreEmpty)
{
    // The stick is mounted and has volume data, but it holds the data folder, so its figures stay
    // empty just as for a missing drive.
    const VolumeFigures figures = player().Figures(QStringLiteral("/media/u/DATA"));
    EXPECT_FALSE(figures.ok);
    EXPECT_EQ(figures.totalBytes, 0);
    EXPECT_EQ(figures.freeBytes, 0);
    EXPECT_TRUE(figures.serial.isEmpty());
}

TEST_F(PlayerVolumeTest, RemovableListLeavesOutFixedDrivesSystemMountsAndOurOwnStick)
{
    // The order is that of the mount table. /srv is left out because it is Fixed, although
    // MediaPresent accepts it: the list is narrower than the presence check.
    EXPECT_EQ(player().RemovableMountPoints(),
              (QStringList{QStringLiteral("/media/u/CARD"), QStringLiteral("/run/media/u/STICK"),
                           QStringLiteral("/runner")}));
    volumes.volumes[QStringLiteral("/media/u/CARD")].label = QStringLiteral("PLAYER");
    const QList<RemovableVolume> found = player().RemovableVolumes();
    // Asserted rather than expected, since front() on an empty list is undefined.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.front().mountPoint, QStringLiteral("/media/u/CARD"));
    EXPECT_EQ(found.front().label, QStringLiteral("PLAYER"));
    EXPECT_EQ(found.front().totalBytes, 2000000000);
}

TEST_F(PlayerVolumeTest, TopmostOfStackedMountsCounts)
{
    // A second file system mounted over the card hides it.
    mounts.mount(QStringLiteral("/media/u/CARD"), QStringLiteral("/dev/sdc1"), QStringLiteral("ext4"));
    // Two entries now share this mount point, and the later one must win. The value is checked
    // first because reading through an empty optional is undefined.
    ASSERT_TRUE(mounts.Find(QStringLiteral("/media/u/CARD/")).has_value());
    EXPECT_EQ(mounts.Find(QStringLiteral("/media/u/CARD/"))->source, QStringLiteral("/dev/sdc1"));
}

} // namespace
