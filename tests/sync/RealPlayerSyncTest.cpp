/*
 * Runs the sync engine against a real 2 MiB tmpfs mount, so that free space, cluster size and
 * drive type come from the system and not from a fake player. A test adds tracks with real files
 * to the store, selects them for the mobile library, may plant files on the player, then runs a
 * sync to its end and compares the result with the folders on the mount. Some tests run the same
 * engine again, so a later sync starts from what the earlier one left there.
 */
#include "support/SyncRecorders.h"
#include "support/SyncTestSupport.h"
#include "device/MediaType.h"
#include "platform/LinuxMountTable.h"
#include "platform/LinuxVolumeInfo.h"
#include "support/ScopedMount.h"
#include "sync/DeviceNaming.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncEngine.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace {

// A real 2 MiB tmpfs player (root only), unmounted again whatever happens in the test.
class RealPlayerSyncTest : public ::testing::Test {
protected:
    // Mounts first, then builds the volume, the library and the engine, each of which needs the
    // one before. If the mount fails, GTEST_SKIP leaves SetUp with those three pointers null and
    // the test body does not run.
    void SetUp() override
    {
        testApplication();
        QLocale::setDefault(QLocale::c());
        point = base.filePath(QStringLiteral("player"));
        QString whyNot;
        mount = ScopedMount::TmpfsPlayer(point, 2 * 1024 * 1024, whyNot);
        if (!mount)
            GTEST_SKIP() << "no test mount: " << whyNot.toStdString();
        profile = activeProfile(makeProfile(QStringLiteral("%TRACKNO% %TRACK%")), point);
        // These are folders a player must not hold; the last test shows a mount with such a folder
        // being refused.
        volume = std::make_unique<PlayerVolume>(mounts, volumeInfo, QStringList{data.path(), QDir::homePath()});
        mobile = std::make_unique<MobileLibrary>(db, profile, *volume, data.path());
        engine = std::make_unique<SyncEngine>(
            db, profile, *mobile, SyncTarget{*volume, volumeInfo, copier}, view);
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Collects every key and adds them as one change. A failing ASSERT in a helper ends the
    // helper, not the test that called it.
    void selectAll()
    {
        QStringList keys;
        for (const TrackInfo &track : db)
            keys.append(track.Key);
        ASSERT_TRUE(mobile->Add(keys));
    }

    LinuxMountTable mounts;
    LinuxVolumeInfo volumeInfo;
    // Members are destroyed in reverse order, so the engine and the library go before the mount,
    // and the mount before this folder, which holds its mount point.
    QTemporaryDir base;
    ActiveProfile profile;
    QTemporaryDir data;
    QTemporaryDir media;
    QString point;
    std::unique_ptr<ScopedMount> mount;
    LibraryStore db;
    std::unique_ptr<PlayerVolume> volume;
    std::unique_ptr<MobileLibrary> mobile;
    ScriptedCopier copier;
    RecordingView view;
    std::unique_ptr<SyncEngine> engine;
};

TEST_F(RealPlayerSyncTest, SyncsOntoARealMountAndAgreesOnTheSecondRun)
{
    addTrack(db, media.path(), QStringLiteral("one.mp3"), 300000, QStringLiteral("A"),
             QStringLiteral("First"), QStringLiteral("1"));
    // A slash cannot stand in a file name, so the copy is expected as 02 Second_Half.mp3, with the
    // track number padded to two digits.
    addTrack(db, media.path(), QStringLiteral("two.mp3"), 400000, QStringLiteral("A"),
             QStringLiteral("Second/Half"), QStringLiteral("2"));
    addTrack(db, media.path(), QStringLiteral("clip.avi"), 250000, QString(), QString());
    // The sync removes this track because it is not selected, while the playlist beside it is left
    // alone.
    writeBytes(point + QStringLiteral("/MUSIC/stale.mp3"), QByteArray(100000, 's'));
    writeBytes(point + QStringLiteral("/MUSIC/playlist.m3u"), "keep");
    selectAll();
    EXPECT_EQ(mobile->Player().ClusterSize, 16384);  // not asked yet: the sync asks it

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(mobile->Player().ClusterSize, 4096);
    // A RAM disk is not removable media: the message tells time and rate.
    EXPECT_EQ(mobile->Player().RemoteDriveType, DriveType::RamDisk);
    EXPECT_TRUE(result.Message.Text.startsWith(QStringLiteral("Sync Complete!\r\nDone in ")));
    EXPECT_EQ(QDir(point + QStringLiteral("/MUSIC")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("01 First.mp3"), QStringLiteral("02 Second_Half.mp3"),
                           QStringLiteral("playlist.m3u")}));
    // Each copy is compared byte for byte in the folder of its type, which also covers the clip,
    // missing from the MUSIC listing above.
    for (const TrackInfo &track : db) {
        const QString folder = profile.TypeOf(track) == MediaType::Audio ? QStringLiteral("/MUSIC/")
                                                                         : QStringLiteral("/VIDEO/");
        const QString name = DeviceNaming::MobileName(track, profile.Profile());
        EXPECT_EQ(readBytes(point + folder + name), readBytes(track.FileName())) << name.toStdString();
    }

    // Nothing changed in between, so the second run must recognise its own copies as current.
    EXPECT_EQ(engine->RunToEnd(false).Message.Text, QStringLiteral("There is nothing to sync!"));
}

TEST_F(RealPlayerSyncTest, LaterSyncsFollowRenamesLengthsAndFullSync)
{
    const TrackInfo &one = addTrack(db, media.path(), QStringLiteral("one.mp3"), 300000, QStringLiteral("A"),
                              QStringLiteral("First"), QStringLiteral("1"));
    addTrack(db, media.path(), QStringLiteral("two.mp3"), 200000, QStringLiteral("A"),
             QStringLiteral("Second"), QStringLiteral("2"));
    selectAll();
    ASSERT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::Complete);

    // The new title gives the file a new name, which counts as one deletion and one copy.
    db.Change(one.Key, [](TrackInfo &entry) { entry.Title = QStringLiteral("Renamed"); });
    // The name is right but 10 bytes stand where 200000 belong, so the track is written again and
    // counts as replaced, not as copied.
    writeBytes(point + QStringLiteral("/MUSIC/02 Second.mp3"), QByteArray(10, 'x'));
    writeBytes(point + QStringLiteral("/MUSIC/list.m3u"), "keep");
    const SyncResult changed = engine->RunToEnd(false);
    EXPECT_EQ(changed.Ending, SyncResult::End::Complete);
    EXPECT_EQ(changed.Deleted, 1);
    EXPECT_EQ(changed.Copied, 1);
    EXPECT_EQ(changed.Replaced, 1);
    EXPECT_EQ(QDir(point + QStringLiteral("/MUSIC")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("01 Renamed.mp3"), QStringLiteral("02 Second.mp3"),
                           QStringLiteral("list.m3u")}));
    EXPECT_EQ(readBytes(point + QStringLiteral("/MUSIC/02 Second.mp3")).size(), 200000);

    // A full sync writes every track again, each renamed over its old copy.
    const SyncResult full = engine->RunToEnd(true);
    EXPECT_EQ(full.Deleted, 0);
    EXPECT_EQ(full.Replaced, 2);
    EXPECT_TRUE(QFileInfo::exists(point + QStringLiteral("/MUSIC/list.m3u")));
}

TEST_F(RealPlayerSyncTest, CancelRemovesTheFileBeingCopied)
{
    addTrack(db, media.path(), QStringLiteral("one.mp3"), 200000, QStringLiteral("A"),
             QStringLiteral("First"), QStringLiteral("1"));
    // One and a half chunks, so the copy cannot be done in a single chunk.
    addTrack(db, media.path(), QStringLiteral("big.mp3"), 3 * FileCopier::kChunkSize / 2,
             QStringLiteral("A"), QStringLiteral("Big"), QStringLiteral("2"));
    selectAll();
    copier.duringCopy = [this](const QString &destination) {
        // The first track is let through whole, which shows that canceling keeps finished copies.
        if (destination.endsWith(QStringLiteral("Big.mp3")))
            engine->Cancel();
    };
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Canceled);
    // Hidden files are listed too, so a partial copy left under a hidden name would be noticed.
    EXPECT_EQ(QDir(point + QStringLiteral("/MUSIC")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("01 First.mp3")});
}

TEST_F(RealPlayerSyncTest, SelectionJustOverTheRealFreeSpaceStopsBeforeAnyCopy)
{
    // Asked of the mount itself, so the track sits exactly on the limit. With 4096-byte blocks,
    // 2097152 free bytes would give a track that counts 2101248.
    const qint64 free = volumeInfo.Stat(point)->freeBytes;
    // On disk a track counts its size rounded up to whole blocks, plus a whole block when it
    // is already a multiple: a track of exactly the free space counts one block too many.
    addTrack(db, media.path(), QStringLiteral("big.mp3"), free, QStringLiteral("A"),
             QStringLiteral("Big"));
    selectAll();
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::NotEnoughSpace);
    EXPECT_TRUE(QDir(point + QStringLiteral("/MUSIC")).isEmpty());
}

TEST_F(RealPlayerSyncTest, APlayerHoldingTheDataFolderIsNeverSynced)
{
    const QString dataFolder = point + QStringLiteral("/data");
    QDir().mkpath(dataFolder);
    // The fixture's volume guards folders elsewhere, so this test builds its own volume, library
    // and engine around a data folder on the player.
    const PlayerVolume guarded(mounts, volumeInfo, QStringList{dataFolder, QDir::homePath()});
    MobileLibrary onPlayer(db, profile, guarded, dataFolder);
    SyncEngine refusing(db, profile, onPlayer, SyncTarget{guarded, volumeInfo, copier},
                        view);
    // This track is not selected, so a sync that went ahead would remove it; finding it afterwards
    // shows the player was left alone.
    writeBytes(point + QStringLiteral("/MUSIC/mine.mp3"), "mine");
    const SyncResult result = refusing.RunToEnd(true);
    EXPECT_EQ(result.Ending, SyncResult::End::NoMedia);
    EXPECT_TRUE(QFileInfo::exists(point + QStringLiteral("/MUSIC/mine.mp3")));
}

} // namespace
