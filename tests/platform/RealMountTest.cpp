/*
 * Runs the mount table, volume and monitor classes against real mounts made in a temporary folder.
 * Each test makes a mount through ScopedMount, compares what PlayerVolume or MountMonitor says
 * with what was mounted, and takes the mount away again. Where the machine does not allow the
 * mount, the test is skipped with the reason that ScopedMount gave. The monitor test also needs a
 * running event loop, which waitUntil provides.
 */
#include "support/ProgramRun.h"
#include "support/ScopedMount.h"
#include "support/WaitUntil.h"
#include "platform/DriveType.h"
#include "platform/LinuxMountTable.h"
#include "platform/LinuxVolumeInfo.h"
#include "platform/MountMonitor.h"
#include "platform/VolumeInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

QCoreApplication &application()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // being static, they and the one application serve all the tests in the process.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Real mounts in a temporary folder; the data folder lives beside the player, not on it.
class RealMountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(base.isValid());
        point = base.filePath(QStringLiteral("player"));
        dataFolder = base.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(point));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
    }

    PlayerVolume player(const QString &data) const
    {
        // The home folder is the user's real one; the data folder varies, so a test can put it on
        // the player or beside it.
        return PlayerVolume(mounts, volumes, {data, QDir::homePath()});
    }

    LinuxMountTable mounts;
    LinuxVolumeInfo volumes;
    QTemporaryDir base;
    QString point;
    QString dataFolder;
};

// The function returns void because the ASSERT macros need that. A failing one leaves only this
// function, and the calling test goes on.
void writeFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
}

TEST_F(RealMountTest, TmpfsPlayerReportsItsFiguresUntilUnmounted)
{
    QString whyNot;
    auto mount = ScopedMount::Tmpfs(point, 1024 * 1024, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot.toStdString();

    const auto entry = mounts.Find(point);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->fsType, QStringLiteral("tmpfs"));

    // Built once and asked before and after the unmount below, so its answers must come from the
    // system's present state and not from values kept at construction.
    const PlayerVolume volume = player(dataFolder);
    EXPECT_TRUE(volume.MediaPresent(point));
    // A tmpfs takes its block size from the machine's page size, so it is compared with Qt's
    // answer rather than with a fixed number.
    EXPECT_EQ(volume.ClusterSizeOf(point), QStorageInfo(point).blockSize());
    const VolumeFigures empty = volume.Figures(point);
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.totalBytes, 1024 * 1024);
    EXPECT_EQ(empty.freeBytes, 1024 * 1024);
    EXPECT_EQ(empty.driveType, DriveType::RamDisk);
    EXPECT_EQ(empty.driveTypeName, QStringLiteral("RAM disk"));
    EXPECT_FALSE(empty.serial.isEmpty());

    // 256 KiB is a whole number of 4 KiB pages (64), so the free space falls by exactly the file's
    // size: 1048576 - 262144 = 786432.
    writeFile(point + QStringLiteral("/song.mp3"), 256 * 1024);
    const VolumeFigures used = volume.Figures(point);
    EXPECT_EQ(used.freeBytes, empty.freeBytes - 256 * 1024);
    // The serial identifies the volume, so writing to it must not change it.
    EXPECT_EQ(used.serial, empty.serial);

    mount->unmount();
    // The folder itself still exists here; without a mount on it, it is no longer a player.
    EXPECT_FALSE(volume.MediaPresent(point));
    EXPECT_EQ(volume.ClusterSizeOf(point), 16384);
    EXPECT_FALSE(volume.Figures(point).ok);
}

TEST_F(RealMountTest, VolumeHoldingTheDataFolderIsNoPlayer)
{
    QString whyNot;
    auto mount = ScopedMount::Tmpfs(point, 1024 * 1024, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot.toStdString();
    const QString dataOnPlayer = point + QStringLiteral("/velmora");
    ASSERT_TRUE(QDir().mkpath(dataOnPlayer));
    EXPECT_FALSE(player(dataOnPlayer).MediaPresent(point));
    // The data folder reached through another path to the same volume: a bind mount.
    const QString bind = base.filePath(QStringLiteral("bind"));
    ASSERT_TRUE(QDir().mkpath(bind));
    ASSERT_TRUE(ProgramRun::OfTool(QStringLiteral("mount"), {QStringLiteral("--bind"), point, bind}).ok());
    // The path through the bind mount does not start with the player's path, so comparing text
    // would miss it; both lead to one device.
    EXPECT_FALSE(player(bind + QStringLiteral("/velmora")).MediaPresent(point));
    // No ScopedMount owns the bind mount, so it is undone by hand before the temporary folder
    // goes. The check above is an EXPECT, so a failure there still reaches this line.
    ProgramRun::OfTool(QStringLiteral("umount"), {QStringLiteral("-l"), bind});
}

TEST_F(RealMountTest, MonitorReportsArrivalAndRemovalOnTheEventLoop)
{
    MountMonitor monitor(mounts, volumes);
    QStringList inserted;
    QStringList removed;
    QObject::connect(&monitor, &MountMonitor::DriveInserted, [&](const QString &p, const QString &type) {
        inserted << p + QLatin1Char(' ') + type;
    });
    QObject::connect(&monitor, &MountMonitor::DriveRemoved, [&](const QString &p) { removed << p; });
    // Must come before the mount below, or the tmpfs would belong to the known state and give no
    // arrival.
    ASSERT_TRUE(monitor.Start());

    QString whyNot;
    auto mount = ScopedMount::Tmpfs(point, 64 * 1024, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot.toStdString();
    const QString expected = point + QStringLiteral(" RAM disk");
    // The lists are searched, not compared whole, because other drives may come and go on a real
    // machine. They are printed when the wait runs out.
    EXPECT_TRUE(waitUntil([&] { return inserted.contains(expected); })) << inserted.join(u',').toStdString();
    EXPECT_FALSE(removed.contains(point));

    mount->unmount();
    EXPECT_TRUE(waitUntil([&] { return removed.contains(point); })) << removed.join(u',').toStdString();
    // Counted after the removal, so a repeated arrival at any point up to here would show.
    EXPECT_EQ(inserted.count(expected), 1);
}

// One volume ID in three forms: the number written to the image, its eight hex digits split in two
// groups, and the same 32 bits as a signed decimal. 0xDEADBEEF is 3735928559, and less 4294967296
// that gives -559038737; 0x1234ABCD has its top bit clear and stays 305441741.
struct FatCase {
    quint32 volumeId;
    const char *uuid;
    const char *serial;
};

// RealMountTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FatSerialTest : public RealMountTest, public ::testing::WithParamInterface<FatCase> {};

TEST_P(FatSerialTest, SerialIsTheVolumeIdAsSignedDecimal)
{
    QString whyNot;
    auto mount = ScopedMount::FatImage(base.filePath(QStringLiteral("card.img")), point, GetParam().volumeId, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot.toStdString();
    EXPECT_EQ(LinuxVolumeInfo::UuidOf(mount->device()), QString::fromLatin1(GetParam().uuid));
    const VolumeFigures figures = player(dataFolder).Figures(point);
    ASSERT_TRUE(figures.ok);
    EXPECT_EQ(figures.serial, QString::fromLatin1(GetParam().serial));
    // The image is 4 MiB, and the file system's own tables take part of it, so the total is given
    // as a range.
    EXPECT_GT(figures.totalBytes, 3 * 1024 * 1024);
    EXPECT_LE(figures.totalBytes, 4 * 1024 * 1024);
}

// Test names may hold only letters, digits and underscores, so the dash at index 4 is replaced:
// "DEAD-BEEF" becomes "DEAD_BEEF".
INSTANTIATE_TEST_SUITE_P(VolumeIds, FatSerialTest,
                         ::testing::Values(FatCase{0xDEADBEEF, "DEAD-BEEF", "-559038737"},
                                           FatCase{0x1234ABCD, "1234-ABCD", "305441741"}),
                         [](const auto &info) { return std::string(info.param.uuid).replace(4, 1, "_"); });

// A FAT card mounted through FUSE reports a file-system ID of 0; its identity is the volume
// ID read from the mount's source when that names the image, and none otherwise (never "0").
TEST_F(RealMountTest, FuseMountedFatIsKnownByItsVolumeIdOrNotAtAll)
{
    const QString image = base.filePath(QStringLiteral("card.img"));
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "source names the image" : "source names nothing");
        // mkfs.vfat creates the image file itself and refuses one that exists, so the second round
        // needs the first one's image gone.
        QFile::remove(image);
        QString whyNot;
        auto mount = ScopedMount::FuseFatImage(image, point, 0xDEADBEEF, 4, named ? image : QString(), whyNot);
        if (!mount)
            GTEST_SKIP() << whyNot.toStdString();
        const VolumeFigures figures = player(dataFolder).Figures(point);
        ASSERT_TRUE(figures.ok);
        EXPECT_EQ(figures.serial, named ? QStringLiteral("-559038737") : QString());
        mount->unmount();
    }
}

} // namespace
