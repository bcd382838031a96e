/*
 * Runs whole syncs against a player folder of real files and checks what ends up on disk, what the
 * result reports and what the window was shown. A typical test adds tracks to the library, selects
 * them in the mobile library, lets the engine run to its end, then compares the files under the
 * player with the sources. The fixture's view, copier and player stand between the engine and the
 * outside: they record calls, inject failures, and change free space or presence through hooks in
 * the middle of a run. Hooks and selections last until changed, so a test with several syncs has
 * to reset what the next one must not inherit. The last tests check the copy counters, the
 * transfer rate and the completion text by themselves, without a sync.
 */
#include "support/SyncEngineFixture.h"
#include "support/SyncTestSupport.h"
#include "platform/FileSystem.h"
#include "sync/SyncPlanner.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>

namespace {

// The shared engine fixture, with a library of real files.
class SyncEngineTest : public SyncEngineFixture {
protected:
    // Goes through addTrack with the media folder as the source folder, so the library entry and
    // the file belong together. Tests hold the returned reference, and its address, while they add
    // more tracks, so later additions must not move earlier entries.
    const TrackInfo &track(const QString &file, qint64 size, const QString &artist, const QString &title)
    {
        return addTrack(db, media.path(), file, size, artist, title);
    }
    // Selects by key, in the order given. The ASSERT inside needs a void function and on failure
    // leaves only this helper, so the calling test still goes on.
    void select(std::initializer_list<const TrackInfo *> tracks)
    {
        QStringList keys;
        for (const TrackInfo *t : tracks)
            keys.append(t->Key);
        ASSERT_TRUE(mobile->Add(keys));
    }
    // An empty name gives the folder with a slash at its end; callers that compare folder names
    // pass it through QDir::cleanPath first.
    QString music(const QString &name) const { return point + QStringLiteral("/MUSIC/") + name; }
    QString video(const QString &name) const { return point + QStringLiteral("/VIDEO/") + name; }
    // Falls back to an empty string when no message was shown, because back() on an empty vector
    // is undefined.
    QString lastMessage() const
    {
        return view.messages.empty() ? QString() : view.messages.back().Text;
    }
};

TEST_F(SyncEngineTest, CopiesEverySelectedTrackThenHasNothingToDo)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 70000, QStringLiteral("Ann"), QStringLiteral("One"));
    // The upper-case extension is deliberate: the copy on the player is expected with a lower-case
    // one, as "Bob - Two.mp3".
    const TrackInfo &b = track(QStringLiteral("b.MP3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    // With neither artist nor title, the name on the player has to come from elsewhere than the
    // tags, and the video goes to VIDEO instead of MUSIC.
    const TrackInfo &v = track(QStringLiteral("holiday.avi"), 9000, QString(), QString());
    select({&a, &b, &v});

    const SyncResult first = engine->RunToEnd(false);
    EXPECT_EQ(first.Ending, SyncResult::End::Complete);
    EXPECT_EQ(first.Copied, 3);
    EXPECT_EQ(first.Message.Text, QStringLiteral("Sync Complete! It is now safe to remove media."));
    EXPECT_EQ(first.Message.Title, QStringLiteral("Sync Complete!"));
    EXPECT_EQ(first.Message.Kind, SyncMessage::Icon::Information);
    EXPECT_EQ(readBytes(music(QStringLiteral("Ann - One.mp3"))), readBytes(a.FileName()));
    EXPECT_EQ(readBytes(music(QStringLiteral("Bob - Two.mp3"))), readBytes(b.FileName()));
    EXPECT_EQ(readBytes(video(QStringLiteral("holiday.av-3.avi"))), readBytes(v.FileName()));
    EXPECT_EQ(filesBelow(point).size(), 3);
    EXPECT_GE(copier.flushes, 1);
    // The window was shown, the controls locked and unlocked again, the steps told.
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.locks, (std::vector<bool>{false, true}));
    EXPECT_TRUE(view.steps.contains(QStringLiteral("Checking Files...")));
    EXPECT_TRUE(view.steps.contains(QStringLiteral("a.mp3")));
    EXPECT_EQ(view.steps.back(), QStringLiteral("Done"));
    EXPECT_EQ(engine->Counters().BytesCompleted, 70000 + 5000 + 9000);
    // Each size is rounded up to whole 4096-byte blocks: 70000 takes 18 blocks (73728), 5000 takes
    // 2 (8192) and 9000 takes 3 (12288), 94208 in all.
    EXPECT_EQ(engine->CopySizeOnDisk(), 73728 + 8192 + 12288);
    ASSERT_FALSE(view.bars.empty());
    // The bar may stand still between two reports but must never step back.
    EXPECT_TRUE(std::is_sorted(view.bars.begin(), view.bars.end()));
    // The bar counts thousandths of the size on disk while the progress counts real bytes, so a
    // complete sync stops short of 1000: 84000 * 1000 / 94208 gives 891.
    EXPECT_EQ(view.bars.back(), (70000 + 5000 + 9000) * 1000 / (73728 + 8192 + 12288));

    const SyncResult second = engine->RunToEnd(false);
    EXPECT_EQ(second.Ending, SyncResult::End::NothingToSync);
    EXPECT_EQ(second.Message.Text, QStringLiteral("There is nothing to sync!"));
    // The copier counts over both runs, so an unchanged 3 proves that the second sync copied
    // nothing.
    EXPECT_EQ(copier.copies, 3);
}

// Thousands of small files a second would swamp the window with a report of each: the
// file and the bar are shown at most once per interval (here longer than the sync), the first
// file at once, and the end is always shown whole.
TEST_F(SyncEngineTest, ManyFilesShowTheFirstFileAndTheEndOnly)
{
    // The sizes run from 3000 to 3039 bytes, 120780 in all, and each file fills one 4096-byte
    // block, 163840 in all. The final bar is therefore 737 and the final percentage 73%.
    constexpr int kFiles = 40;
    QStringList names;
    qint64 bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("t%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        names.append(name);
        track(name, 3000 + i, QStringLiteral("Ann"), QStringLiteral("Song %1").arg(i));
        bytes += 3000 + i;
    }
    selectAll();
    engine->SetReportInterval(std::chrono::hours(1));

    const SyncResult result = engine->RunToEnd(false);
    ASSERT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Copied, kFiles);
    EXPECT_EQ(filesBelow(point).size(), kFiles);
    // The steps also hold texts such as "Done", so only those that are file names are counted as
    // reports of a file.
    QStringList shownFiles;
    for (const QString &step : view.steps) {
        if (names.contains(step))
            shownFiles.append(step);
    }
    ASSERT_EQ(shownFiles.size(), 1) << shownFiles.join(QLatin1Char(' ')).toStdString();
    // Selecting the item in the window is held back together with the step text. What was selected
    // must also be deselected, although no further file is reported.
    EXPECT_EQ(view.selectedKeys.size(), 1);
    EXPECT_TRUE(view.selectedNow.isEmpty()) << "an item was left selected";
    EXPECT_EQ(view.steps.back(), QStringLiteral("Done"));
    // The empty bar of the start, the first report of the copy pass and its last figures.
    ASSERT_EQ(view.bars.size(), 3u);
    EXPECT_EQ(view.bars.front(), 0);
    EXPECT_EQ(engine->Counters().BytesCompleted, bytes);
    EXPECT_EQ(view.bars.back(), bytes * 1000 / engine->CopySizeOnDisk());
    EXPECT_EQ(view.percs.back(), QStringLiteral("%1%").arg(bytes * 100 / engine->CopySizeOnDisk()));
}

// Stale means a supported media file inside MUSIC or VIDEO that no selected track accounts for.
// Each file written here after the first sync probes one side of that rule: depth, letter case of
// the extension, type, hidden name, and a folder outside the profile's.
TEST_F(SyncEngineTest, DeletesStaleMediaButKeepsUnsupportedHiddenAndFolders)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    ASSERT_TRUE(engine->RunToEnd(false).Succeeded());
    writeBytes(music(QStringLiteral("old.mp3")), "old");
    writeBytes(music(QStringLiteral("sub/deeper.WMA")), "old");
    writeBytes(video(QStringLiteral("clip.mp4")), "old");
    writeBytes(music(QStringLiteral("list.m3u")), "keep");
    writeBytes(music(QStringLiteral(".hidden.mp3")), "keep");
    writeBytes(point + QStringLiteral("/OTHER/elsewhere.mp3"), "keep");

    const SyncResult result = engine->RunToEnd(false);
    // Only deletions: the sync ends before the copy pass.
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Message.Text, QStringLiteral("Sync Complete!"));
    // These are old.mp3, sub/deeper.WMA and clip.mp4. Subfolders are searched, and the extension
    // is matched whatever its letter case.
    EXPECT_EQ(result.Deleted, 3);
    EXPECT_EQ(engine->ChangeCount(), 3);
    EXPECT_EQ(filesBelow(point),
              (QStringList{QStringLiteral("MUSIC/.hidden.mp3"), QStringLiteral("MUSIC/Ann - One.mp3"),
                           QStringLiteral("MUSIC/list.m3u"), QStringLiteral("OTHER/elsewhere.mp3")}));
    // Deleting the last file in a subfolder leaves the empty folder standing.
    EXPECT_TRUE(QFileInfo(music(QStringLiteral("sub"))).isDir());
}

// There are three kinds of link: one to a file, one to a folder, and one on the very name a
// selected track needs. All of them lead to files outside the player, which would be lost if the
// sync deleted or wrote through a link.
TEST_F(SyncEngineTest, SymlinksOnThePlayerAreNeverFollowedNorTouched)
{
    const QString outsideFile = base.filePath(QStringLiteral("outside/precious.mp3"));
    writeBytes(outsideFile, "precious");
    writeBytes(base.filePath(QStringLiteral("outside/dir/inner.mp3")), "precious");
    ASSERT_TRUE(QFile::link(outsideFile, music(QStringLiteral("link.mp3"))));
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("outside/dir")), music(QStringLiteral("linkdir"))));
    // A selected track whose name on the player is taken by a symlink.
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    ASSERT_TRUE(QFile::link(outsideFile, music(QStringLiteral("Ann - One.mp3"))));
    select({&a});

    // The first round changes nothing on the player, so the full sync starts from the same state
    // and has to give the same result.
    for (const bool full : {false, true}) {
        const SyncResult result = engine->RunToEnd(full);
        EXPECT_EQ(result.Ending, SyncResult::End::CopyFailed) << full;
        // Only the track whose name is taken counts as failed. The two other links are passed over
        // without being counted as failures.
        EXPECT_EQ(result.Failed, 1);
        EXPECT_TRUE(QFileInfo(music(QStringLiteral("link.mp3"))).isSymLink());
        EXPECT_TRUE(QFileInfo(music(QStringLiteral("linkdir"))).isSymLink());
        EXPECT_TRUE(QFileInfo(music(QStringLiteral("Ann - One.mp3"))).isSymLink());
        EXPECT_EQ(readBytes(outsideFile), QByteArray("precious"));
        EXPECT_EQ(readBytes(base.filePath(QStringLiteral("outside/dir/inner.mp3"))), QByteArray("precious"));
    }
}

TEST_F(SyncEngineTest, ATargetFolderLeadingOffThePlayerIsNeverWritten)
{
    const QString home = base.filePath(QStringLiteral("home/Music"));
    writeBytes(home + QStringLiteral("/mine.mp3"), "mine");
    // The real folder has to go first, because QFile::link does not replace something that already
    // has the name.
    ASSERT_TRUE(QDir(point + QStringLiteral("/MUSIC")).removeRecursively());
    ASSERT_TRUE(QFile::link(home, point + QStringLiteral("/MUSIC")));
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});

    // A full sync is the harshest case: if the link were followed, mine.mp3 would look like an
    // unselected file to delete and the track would be written beside it.
    const SyncResult result = engine->RunToEnd(true);
    EXPECT_EQ(result.Ending, SyncResult::End::CopyFailed);
    EXPECT_TRUE(result.Message.Text.endsWith(QStringLiteral("1 file could not be copied, replaced or deleted:")));
    // The reason names the folder and not the file, since the copy is turned down because of where
    // the folder leads.
    EXPECT_EQ(result.Message.Details,
              QStringList{QStringLiteral("Could not copy ") + music(QStringLiteral("Ann - One.mp3"))
                          + QStringLiteral(": the folder is missing or not on the player")});
    EXPECT_EQ(QDir(home).entryList(QDir::Files), QStringList{QStringLiteral("mine.mp3")});
}

// Nothing is selected, so foreign.mp3 would be stale if the search went into the nested folder.
// Registering that folder as a volume of its own is what keeps the search out, and the sync ends
// with nothing to do.
TEST_F(SyncEngineTest, AnotherVolumeMountedInsideThePlayerIsLeftAlone)
{
    const QString nested = point + QStringLiteral("/MUSIC/nested");
    writeBytes(nested + QStringLiteral("/foreign.mp3"), "foreign");
    player->volumes.add(nested, DriveType::Fixed);
    const SyncResult result = engine->RunToEnd(true);
    EXPECT_EQ(result.Ending, SyncResult::End::NothingToSync);
    EXPECT_TRUE(QFileInfo::exists(nested + QStringLiteral("/foreign.mp3")));
}

// The track's source lies in the player's own MUSIC folder and is not selected. By the stale rule
// alone it would be deleted, and with it the library's file, so library files are exempt;
// stale.mp3 beside it shows that deletion still works.
TEST_F(SyncEngineTest, ALocalLibraryFileOnThePlayerIsNeverDeleted)
{
    const TrackInfo &onPlayer = addTrack(db, point + QStringLiteral("/MUSIC"), QStringLiteral("scanned.mp3"),
                                   3000, QStringLiteral("X"), QStringLiteral("Y"));
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    const SyncResult result = engine->RunToEnd(true);
    EXPECT_EQ(result.Deleted, 1);
    EXPECT_TRUE(QFileInfo::exists(onPlayer.FileName()));
    EXPECT_FALSE(QFileInfo::exists(music(QStringLiteral("stale.mp3"))));
}

TEST_F(SyncEngineTest, RenamedTitleReplacesTheOldFileAndWrongLengthIsRecopied)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 6000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&a, &b});
    ASSERT_TRUE(engine->RunToEnd(false).Succeeded());

    // The name on the player is built from the tags, so a new title means a new name: "Ann -
    // One.mp3" becomes stale and "Ann - Uno.mp3" is missing. That gives one deletion and one copy,
    // not a rename.
    db.Change(a.Key, [](TrackInfo &entry) { entry.Title = QStringLiteral("Uno"); });
    // The name stays right but 100 bytes stand where the track has 6000, so this one counts under
    // Replaced and not under Copied.
    writeBytes(music(QStringLiteral("Bob - Two.mp3")), QByteArray(100, 'x'));
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Deleted, 1);
    EXPECT_EQ(result.Copied, 1);
    EXPECT_EQ(result.Replaced, 1);
    EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")),
              (QStringList{QStringLiteral("Ann - Uno.mp3"), QStringLiteral("Bob - Two.mp3")}));
    EXPECT_EQ(readBytes(music(QStringLiteral("Bob - Two.mp3"))), readBytes(b.FileName()));
}

TEST_F(SyncEngineTest, FullSyncRecopiesEverythingAndKeepsUnsupportedFiles)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    ASSERT_TRUE(engine->RunToEnd(false).Succeeded());
    writeBytes(music(QStringLiteral("list.m3u")), "keep");

    // The copy is replaced in place: no moment without it, never half of it.
    const SyncResult result = engine->RunToEnd(true);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Deleted, 0);
    EXPECT_EQ(result.Replaced, 1);
    // A replacement is a single change, not a deletion plus a copy.
    EXPECT_EQ(engine->ChangeCount(), 1);
    // The request for a full sync ends with the run that carried it out, so the flag is down again
    // here.
    EXPECT_FALSE(engine->FullSync());
    EXPECT_TRUE(QFileInfo::exists(music(QStringLiteral("list.m3u"))));
    EXPECT_EQ(readBytes(music(QStringLiteral("Ann - One.mp3"))), readBytes(a.FileName()));
}

TEST_F(SyncEngineTest, SelectionJustOverTheFreeSpaceStopsBeforeAnyCopy)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&a, &b});
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    // Each 5000-byte track needs two blocks, 8192 bytes, so both need 16384 and the card reports
    // 16383. Counted by plain file size, 10000 bytes, the selection would seem to fit.
    player->card().stats.freeBytes = 8192 * 2 - 1;

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::NotEnoughSpace);
    EXPECT_EQ(result.Message.Text,
              QStringLiteral("There is not enough free space to copy all the files!\r\n"
                             "Please trim your selection before you sync."));
    EXPECT_EQ(result.Message.Title, QStringLiteral("Sync Error!"));
    EXPECT_EQ(copier.copies, 0);
    EXPECT_FALSE(QFileInfo::exists(music(QStringLiteral("stale.mp3"))));  // deletions stay done
    // The last lock call is the unlocking one: a sync that stops early must also give the controls
    // back.
    EXPECT_EQ(view.locks.back(), true);
}

TEST_F(SyncEngineTest, PlayerFillingUpStopsTheCopyPassKeepingEarlierCopies)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&a, &b});
    // The check at the start sees enough room. The space shrinks only after the first copy, so it
    // is the check before the second file, which needs 8192 bytes, that must notice the 100 left.
    copier.afterCopy = [this](const QString &) { player->card().stats.freeBytes = 100; };

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::OutOfSpace);
    EXPECT_EQ(result.Message.Text,
              QStringLiteral("Not enough space to copy any more media. Click 'Ok' to terminate sync."));
    EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")), QStringList{QStringLiteral("Ann - One.mp3")});
}

TEST_F(SyncEngineTest, CancelDuringACopyLeavesNoPartialFile)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    // The file is larger than three chunks, so at its first progress report there is still data to
    // copy and the cancel falls inside the file.
    const TrackInfo &big = track(QStringLiteral("big.mp3"), 3 * FileCopier::kChunkSize + 7,
                           QStringLiteral("Big"), QStringLiteral("File"));
    const TrackInfo &c = track(QStringLiteral("c.mp3"), 5000, QStringLiteral("Cy"), QStringLiteral("Three"));
    select({&a, &big, &c});
    // Cancelled on the sync's own thread at the big file's first report: the copy is then
    // partway for certain.
    copier.duringCopy = [this](const QString &destination) {
        if (destination.endsWith(QStringLiteral("Big - File.mp3")))
            engine->Cancel();
    };

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Canceled);
    EXPECT_EQ(result.Message.Text, QStringLiteral("Sync Canceled by user!"));
    // The listing covers the whole player, so it would also show a temporary file left behind. The
    // finished copy of the first track stays, and the third track is never begun.
    EXPECT_EQ(filesBelow(point), QStringList{QStringLiteral("MUSIC/Ann - One.mp3")});
    // Only the finished 5000 bytes count as completed; the part of the big file already
    // transferred does not.
    EXPECT_EQ(engine->Counters().BytesCompleted, 5000);
}

TEST_F(SyncEngineTest, CopyFailuresAreCountedAndNeverReportedAsComplete)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    const TrackInfo &c = track(QStringLiteral("c.mp3"), 5000, QStringLiteral("Cy"), QStringLiteral("Three"));
    select({&a, &b, &c});
    // Failures are chosen by the name on the player, not by the source's name. The copy of the
    // first track succeeds, which shows that failures elsewhere do not undo it.
    copier.failNames = {QStringLiteral("Bob - Two.mp3"), QStringLiteral("Cy - Three.mp3")};

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::CopyFailed);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Failed, 2);
    EXPECT_EQ(result.Message.Text,
              QStringLiteral("Sync Incomplete!\r\n2 files could not be copied, replaced or deleted:"));
    EXPECT_EQ(result.Message.Details,
              (QStringList{QStringLiteral("Could not copy ") + music(QStringLiteral("Bob - Two.mp3"))
                               + QStringLiteral(": unknown error"),
                           QStringLiteral("Could not copy ") + music(QStringLiteral("Cy - Three.mp3"))
                               + QStringLiteral(": unknown error")}));
    EXPECT_EQ(result.Message.Title, QStringLiteral("Sync Error!"));
    EXPECT_EQ(filesBelow(point), QStringList{QStringLiteral("MUSIC/Ann - One.mp3")});

    // The missing folder of a profile counts the same way.
    copier.failNames.clear();
    // Removing the folder takes the finished copy of the first track with it. All three tracks are
    // then missing and have nowhere to go, hence 3 failures and not 2.
    ASSERT_TRUE(QDir(point + QStringLiteral("/MUSIC")).removeRecursively());
    const SyncResult again = engine->RunToEnd(false);
    EXPECT_EQ(again.Ending, SyncResult::End::CopyFailed);
    EXPECT_EQ(again.Failed, 3);
}

// The player is checked before anything else happens: no window is shown, no control locked and no
// file deleted. The folder is still there on disk, so the stale file can be looked at although the
// player counts as absent.
TEST_F(SyncEngineTest, NoPlayerMeansNothingButTheMessage)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    player->setPresent(false);

    const SyncResult result = engine->RunToEnd(true);
    EXPECT_EQ(result.Ending, SyncResult::End::NoMedia);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].Text, QStringLiteral("Remote media not detected!"));
    EXPECT_TRUE(QFileInfo::exists(music(QStringLiteral("stale.mp3"))));
    EXPECT_EQ(view.shown, 0);
    EXPECT_TRUE(view.locks.empty());
    // A full sync that never got going still uses up its request; otherwise the next normal sync
    // would recopy the whole selection.
    EXPECT_FALSE(engine->FullSync());

    // A later normal sync does not inherit the full-sync request.
    player->setPresent(true);
    const SyncResult later = engine->RunToEnd(false);
    EXPECT_EQ(later.Deleted, 1);
    EXPECT_EQ(later.Copied, 1);
}

TEST_F(SyncEngineTest, PulledCardStopsTheSyncAndTheNextSyncCompletes)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&a, &b});
    const QByteArray localA = readBytes(a.FileName());
    // The card vanishes after the first finished copy, so the loss has to be noticed between two
    // files and not at the start.
    copier.afterCopy = [this](const QString &) { player->setPresent(false); };

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::MediaLost);
    EXPECT_TRUE(result.Message.Text.startsWith(QStringLiteral("Remote media not detected!")));
    EXPECT_EQ(readBytes(a.FileName()), localA);
    // Losing the card leaves the selection as it was, which lets the next sync finish without
    // selecting again.
    EXPECT_EQ(mobile->RemoteLib().Count(), 2);

    // The hook has to go before the next run, or its first copy would pull the card once more.
    copier.afterCopy = nullptr;
    player->setPresent(true);
    const SyncResult next = engine->RunToEnd(false);
    EXPECT_EQ(next.Ending, SyncResult::End::Complete);
    EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")),
              (QStringList{QStringLiteral("Ann - One.mp3"), QStringLiteral("Bob - Two.mp3")}));
}

// Missing tracks that add up to less than one 4096-byte block were never copied.
TEST_F(SyncEngineTest, TinyAndEmptyTracksAreCopied)
{
    // Together the two tracks have 3000 bytes, less than one block, so a test for work that
    // divides the total by the block size would come to 0.
    const TrackInfo &empty = track(QStringLiteral("a.mp3"), 0, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &tiny = track(QStringLiteral("b.mp3"), 3000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&empty, &tiny});
    const SyncResult first = engine->RunToEnd(false);
    EXPECT_EQ(first.Ending, SyncResult::End::Complete);
    EXPECT_EQ(first.Copied, 2);
    // An empty copy has no bytes to compare, so the check is that a regular file exists under the
    // name.
    EXPECT_TRUE(QFileInfo(music(QStringLiteral("Ann - One.mp3"))).isFile());
    EXPECT_EQ(readBytes(music(QStringLiteral("Bob - Two.mp3"))), readBytes(tiny.FileName()));
    EXPECT_EQ(engine->RunToEnd(false).Message.Text, QStringLiteral("There is nothing to sync!"));
    EXPECT_EQ(copier.copies, 2);
}

TEST_F(SyncEngineTest, FixedPlayerGetsTheTimeAndRate)
{
    // The drive type decides the closing message: a fixed drive gets the duration and rate without
    // a title, while the card in the first test gets the words about removing it. The figures vary
    // from run to run, so only the text around them is compared.
    player->card().driveType = DriveType::Fixed;
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 50000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_TRUE(result.Message.Text.startsWith(QStringLiteral("Sync Complete!\r\nDone in ")));
    EXPECT_TRUE(result.Message.Text.contains(QStringLiteral(" seconds.\r\nRate = ")));
    EXPECT_TRUE(result.Message.Text.endsWith(QStringLiteral("/s")));
    EXPECT_TRUE(result.Message.Title.isEmpty());
}

// Tags are free text, and slashes or dots in them must not turn into folders. In "../.." the
// leading dots and the slash each become an underscore, giving "___.."; in "CON:*?" the three
// characters after CON are replaced.
TEST_F(SyncEngineTest, HostileTagsStayInsideThePlayerFolder)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("../.."), QStringLiteral("x"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("a/b"), QStringLiteral("CON:*?"));
    select({&a, &b});
    ASSERT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::Complete);
    // The listing starts at the folder above the player, so a copy that climbed out through ".."
    // would appear here too.
    EXPECT_EQ(filesBelow(base.path()).filter(QStringLiteral(".mp3")),
              (QStringList{QStringLiteral("player/MUSIC/___.. - x.mp3"),
                           QStringLiteral("player/MUSIC/a_b - CON___.mp3")}));
    // The second sync agrees on the names: nothing to do.
    EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);
}

TEST_F(SyncEngineTest, UnsupportedAndVanishedTracksAreSkipped)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &gone = track(QStringLiteral("gone.mp3"), 5000, QStringLiteral("Gone"), QStringLiteral("Two"));
    select({&a, &gone});
    // The track stays in the library and in the selection, and only its source is gone. Such a
    // track is left out of the plan, so it counts neither as copied nor as failed.
    QFile::remove(gone.FileName());
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Copied, 1);
    EXPECT_EQ(result.Failed, 0);
}

// Gives the time in nanoseconds and refuses symlinks. When there is no status to be had, it
// returns the time of a default FileStatus and raises no error, so callers should be sure that the
// file exists.
qint64 mtimeOf(const QString &path)
{
    return FileSystem::StatusOf(path, FileSystem::Symlinks::Refuse).value_or(FileSystem::FileStatus{}).mtimeNs;
}

// One row of the quick-check table: how the file already on the player differs from its track, and
// which result counter must go up because of it. For "current" none does.
struct PlayerCopyCase {
    const char *what;
    qint64 sizeDelta;    // the player copy's size minus the track's
    qint64 secondsOff;   // the player copy's time minus the track's
    bool sameBytes;      // the copy holds the track's bytes (else other bytes of its size)
    const char *outcome; // "current", "time set", "replaced"
};

// rsync's quick check: size and time within 2 s; anything else under the name is replaced,
// except a copy of the right size newer than its track (the earlier version left copies
// with their own time), which only gets the track's time.
TEST_F(SyncEngineTest, QuickCheckDecidesWhatIsCurrent)
{
    // A size mismatch settles the matter before the time is looked at: the empty copy is an hour
    // newer and is still replaced. The row with two seconds sits on the edge of the window. Where
    // the bytes differ at equal size, the test can tell a corrected time from a rewritten file.
    const PlayerCopyCase cases[] = {
        {"same size, same time", 0, 0, true, "current"},
        {"same size, FAT's two seconds", 0, -2, true, "current"},
        {"same size, newer: copied by the earlier version", 0, 3600, false, "time set"},
        {"same size, older: the track changed since", 0, -3600, false, "replaced"},
        {"cut short", -1000, 0, false, "replaced"},
        {"empty", -9000, 3600, false, "replaced"},
        {"longer", 77, 0, false, "replaced"},
    };
    // Gives each case its own source, title and name on the player, because the tracks of earlier
    // cases stay in the library.
    int seed = 0;
    for (const PlayerCopyCase &c : cases) {
        SCOPED_TRACE(c.what);
        ++seed;
        const TrackInfo &t = track(QStringLiteral("q%1.mp3").arg(seed), 9000, QStringLiteral("Q"), QString::number(seed));
        const QString copy = music(QStringLiteral("Q - %1.mp3").arg(seed));
        const QByteArray source = readBytes(t.FileName());
        // The deltas make copies of 8000, 0 and 9077 bytes beside the 9000 of the track.
        const QByteArray held = c.sameBytes ? source : QByteArray(9000 + c.sizeDelta, 'z');
        ASSERT_TRUE(writeBytes(copy, held));
        const qint64 trackTime = mtimeOf(t.FileName());
        ASSERT_TRUE(FileSystem::SetModificationTime(copy, trackTime + c.secondsOff * 1'000'000'000));
        // Drops the track of the case before. Its copy has been removed from the player, so if it
        // were still selected it would be copied again and Copied would not be 0.
        mobile->RemoveAll();
        select({&t});

        const SyncResult result = engine->RunToEnd(false);
        const QString outcome = QString::fromLatin1(c.outcome);
        EXPECT_EQ(result.Replaced, outcome == QLatin1String("replaced") ? 1 : 0);
        EXPECT_EQ(result.TimesSet, outcome == QLatin1String("time set") ? 1 : 0);
        EXPECT_EQ(result.Copied, 0);
        // A time fix never rewrites the bytes; a replacement brings the track's.
        EXPECT_EQ(readBytes(copy), outcome == QLatin1String("replaced") ? source : held);
        if (outcome != QLatin1String("current")) {
            EXPECT_LE(std::llabs(mtimeOf(copy) - trackTime), SyncPlanner::kTimeWindowNs);
        }
        // Setting a time is not reported as a change: a sync that did only that ends as having
        // nothing to sync.
        EXPECT_EQ(result.Ending, outcome == QLatin1String("replaced") ? SyncResult::End::Complete
                                                                       : SyncResult::End::NothingToSync);
        // Whatever it was, the next sync has nothing to do.
        EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);
        // Left in place, the copy would be an unselected file in the next case and would be
        // deleted there as stale.
        QFile::remove(copy);
    }
}

// velmora-cli checks the library and syncs at once: the plan takes the check's size and
// time of each track rather than asking again; a track the check never saw is asked.
TEST_F(SyncEngineTest, ALibraryJustCheckedIsNotAskedAgain)
{
    const TrackInfo &seen = track(QStringLiteral("seen.mp3"), 9000, QStringLiteral("S"), QStringLiteral("Seen"));
    const TrackInfo &unseen = track(QStringLiteral("unseen.mp3"), 9000, QStringLiteral("U"), QStringLiteral("Unseen"));
    select({&seen, &unseen});
    ASSERT_EQ(engine->RunToEnd(false).Copied, 2);
    // Both sources change after the check, keeping their sizes: only the check's answer for
    // "seen" says it is as it was.
    const qint64 checkedTime = mtimeOf(seen.FileName());
    // Returning no value means that the check never saw the track, and the planner then reads the
    // time from the file itself. That is the case for every key but one.
    const SyncPlanner::CheckedTimes checkedTimes = [&](const TrackInfo &t) -> std::optional<qint64> {
        if (t.Key == seen.Key)
            return checkedTime;
        return std::nullopt;
    };
    // The step is one hour in nanoseconds, far outside the two-second window, so a source that is
    // asked again is certain to count as changed.
    for (const TrackInfo *t : {&seen, &unseen})
        ASSERT_TRUE(FileSystem::SetModificationTime(t->FileName(), checkedTime + 3600'000'000'000));

    engine->SetCheckedTimes(checkedTimes);
    const SyncResult checked = engine->RunToEnd(false);
    // The unseen track is asked, found newer than its copy and replaced. The seen one is judged by
    // the time handed in, which still matches its copy, so the change to its source goes unnoticed
    // in this run.
    EXPECT_EQ(checked.Replaced, 1);
    EXPECT_LE(std::llabs(mtimeOf(music(QStringLiteral("U - Unseen.mp3"))) - mtimeOf(unseen.FileName())),
              SyncPlanner::kTimeWindowNs);

    // An empty function takes the answers away, so both files are asked. The unseen track is
    // current by now, which leaves the seen one as the single replacement.
    engine->SetCheckedTimes({});
    const SyncResult asked = engine->RunToEnd(false);
    EXPECT_EQ(asked.Replaced, 1);
    EXPECT_LE(std::llabs(mtimeOf(music(QStringLiteral("S - Seen.mp3"))) - mtimeOf(seen.FileName())),
              SyncPlanner::kTimeWindowNs);
}

// The check's answers count only while fresh: a sync long after the check asks each file
// again, since it may have changed meanwhile (here: a newer source of the same size).
TEST_F(SyncEngineTest, CheckedTimesCountOnlyWhileFresh)
{
    using std::chrono::seconds;
    // The ages keep five seconds away from the limit on both sides, so the time the sync itself
    // takes cannot tip a case over.
    const struct {
        seconds age;
        qint64 replaced;
    } cases[] = {{seconds(0), 0},
                 {SyncEngine::kCheckedTimesFresh - seconds(5), 0},
                 {SyncEngine::kCheckedTimesFresh + seconds(5), 1},
                 {seconds(300), 1}};
    const TrackInfo &t = track(QStringLiteral("t.mp3"), 9000, QStringLiteral("T"), QStringLiteral("Tee"));
    select({&t});
    ASSERT_EQ(engine->RunToEnd(false).Copied, 1);
    for (const auto &c : cases) {
        // The check saw the source as the copy has it; the source changes afterwards.
        const qint64 checkedTime = mtimeOf(music(QStringLiteral("T - Tee.mp3")));
        // The checked time is read from the copy in each round, so the source is again one hour
        // ahead of it. After the third case has replaced the file, the copy has the source's time,
        // and the fourth case starts from there.
        ASSERT_TRUE(FileSystem::SetModificationTime(t.FileName(), checkedTime + 3600'000'000'000));
        // Dating the check back on the steady clock stands in for waiting; a case of 300 seconds
        // takes no longer than the others.
        engine->SetCheckedTimes([checkedTime](const TrackInfo &) -> std::optional<qint64> { return checkedTime; },
                                std::chrono::steady_clock::now() - c.age);
        EXPECT_EQ(engine->RunToEnd(false).Replaced, c.replaced) << c.age.count() << " s after the check";
    }
}

// velmora-cli lists the player while the library loads: the first plan over the same folders
// takes that listing; one over other folders, or a later plan, reads the player itself.
TEST_F(SyncEngineTest, APlayerListingMadeAheadServesTheFirstPlanOfTheSameFolders)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    ASSERT_EQ(engine->RunToEnd(false).Copied, 1);
    // Builds a future that is already fulfilled, so the engine never waits for it. The listing
    // names the folders it covers but holds no files, which makes it differ visibly from the real
    // player.
    const auto listingOf = [](QStringList folders) {
        // Made before the copy above existed: the track is not on it.
        std::promise<PlayerListing> made;
        made.set_value({std::move(folders), {}});
        return made.get_future();
    };
    // A listing serves a plan only if the folders agree, so both have to be written alike:
    // cleaned, without a slash at the end, MUSIC before VIDEO.
    const QStringList folders{QDir::cleanPath(music(QString())), QDir::cleanPath(video(QString()))};

    // This listing covers MUSIC alone and does not match the plan's two folders. The player is
    // read instead, and the copy is found there.
    engine->SetPlayerListing(listingOf({QDir::cleanPath(music(QString()))}));
    EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);

    engine->SetPlayerListing(listingOf(folders));
    // A copy takes place although the file is on the player, which proves that the empty listing
    // was believed. The sync after it reads the player again and finds nothing to do.
    EXPECT_EQ(engine->RunToEnd(false).Copied, 1);
    EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);
    EXPECT_EQ(filesBelow(point), QStringList{QStringLiteral("MUSIC/Ann - One.mp3")});
}

TEST_F(SyncEngineTest, CopiesKeepTheirTracksTime)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    ASSERT_TRUE(FileSystem::SetModificationTime(a.FileName(), 1'500'000'000'123'456'789));
    select({&a});
    ASSERT_EQ(engine->RunToEnd(false).Copied, 1);
    // The comparison is exact to the nanosecond, tighter than the planner's window, so the file
    // system that holds the player folder must store times that finely.
    EXPECT_EQ(mtimeOf(music(QStringLiteral("Ann - One.mp3"))), 1'500'000'000'123'456'789);
}

// Two tracks that got one name overwrote each other, and every later sync copied both again.
TEST_F(SyncEngineTest, TracksSharingANameAreBothKeptAndSyncedOnce)
{
    const TrackInfo &first = track(QStringLiteral("one/song.mp3"), 5000, QStringLiteral("Case"), QStringLiteral("Song"));
    const TrackInfo &copy = track(QStringLiteral("two/song.mp3"), 6000, QStringLiteral("Case"), QStringLiteral("Song"));
    const TrackInfo &shout = track(QStringLiteral("three/song.mp3"), 7000, QStringLiteral("CASE"), QStringLiteral("SONG"));
    // The selection is in reverse to show that it does not decide the numbering. The plain name
    // goes to the track added first, then come (2) and (3). Upper and lower case count as the same
    // name, so "CASE - SONG" needs a number too.
    select({&shout, &copy, &first});

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Copied, 3);
    EXPECT_EQ(readBytes(music(QStringLiteral("Case - Song.mp3"))), readBytes(first.FileName()));
    EXPECT_EQ(readBytes(music(QStringLiteral("Case - Song (2).mp3"))), readBytes(copy.FileName()));
    EXPECT_EQ(readBytes(music(QStringLiteral("CASE - SONG (3).mp3"))), readBytes(shout.FileName()));
    const SyncResult again = engine->RunToEnd(false);
    // The numbers must come out the same in each sync; if they moved between tracks, each copy
    // would be compared with the wrong source and replaced.
    EXPECT_EQ(again.Ending, SyncResult::End::NothingToSync);
    EXPECT_EQ(copier.copies, 3);
}

// FAT compares names ignoring case: the player's copy under another spelling of the name is
// the copy. A case-sensitive player keeps it when current, else it makes way.
TEST_F(SyncEngineTest, ACopyUnderAnotherSpellingOfItsNameIsTheCopy)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    ASSERT_TRUE(QFile::copy(a.FileName(), music(QStringLiteral("ANN - ONE.mp3"))));
    // With the source's time the copy counts as current, so the sync has no reason to touch it and
    // its spelling stays.
    ASSERT_TRUE(FileSystem::SetModificationTime(music(QStringLiteral("ANN - ONE.mp3")), mtimeOf(a.FileName())));
    // Three bytes against 5000: this copy is out of date, so it is replaced, and the new file
    // carries the spelling built from the tags.
    writeBytes(music(QStringLiteral("bob - two.MP3")), "cut");
    select({&a, &b});

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Complete);
    EXPECT_EQ(result.Replaced, 1);
    EXPECT_EQ(result.Deleted, 0);  // the old spelling went as part of the replacement
    EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")),
              (QStringList{QStringLiteral("ANN - ONE.mp3"), QStringLiteral("Bob - Two.mp3")}));
    EXPECT_TRUE(view.questions.isEmpty());
    EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);
}

TEST_F(SyncEngineTest, NamesAPlayerCannotHoldOrTheSyncCannotSee)
{
    // Three hundred letters exceed the 255 bytes a file name may have, so the name has to be cut,
    // and cut the same way each time, or the second sync would not recognise its own copy.
    const TrackInfo &longName = track(QStringLiteral("a.mp3"), 5000, QString(300, QLatin1Char('L')), QStringLiteral("x"));
    // With the pattern set below, "..", "." and "." join to four dots, which become "____". Left
    // as they were, they would make a hidden name, and hidden files are spared from deletion, so
    // the copy could never be removed again.
    const TrackInfo &dots = track(QStringLiteral("b.mp3"), 5000, QStringLiteral(".."), QStringLiteral("."));
    // The title already ends in the file's extension, which must not appear twice: the result is
    // "Unknown.song.mp3".
    const TrackInfo &untagged = track(QStringLiteral("song.mp3"), 5000, QStringLiteral("Unknown"), QStringLiteral("song.mp3"));
    profile.SetProfile(makeProfile(QStringLiteral("%ARTIST%.%TRACK%")));
    select({&longName, &dots, &untagged});
    const SyncResult first = engine->RunToEnd(false);
    EXPECT_EQ(first.Ending, SyncResult::End::Complete);
    EXPECT_EQ(first.Copied, 3);
    const QStringList names = filesBelow(point + QStringLiteral("/MUSIC"));
    EXPECT_EQ(names.size(), 3);
    EXPECT_TRUE(names.contains(QStringLiteral("____.mp3")));
    EXPECT_TRUE(names.contains(QStringLiteral("Unknown.song.mp3")));
    // The limit is in bytes, so the name is measured in UTF-8 and not in characters.
    for (const QString &name : names)
        EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_EQ(engine->RunToEnd(false).Ending, SyncResult::End::NothingToSync);

    // Deselected, every one of them is deleted again.
    ASSERT_TRUE(mobile->RemoveAll());
    const SyncResult emptied = engine->RunToEnd(false);
    EXPECT_EQ(emptied.Deleted, 3);
    EXPECT_TRUE(filesBelow(point + QStringLiteral("/MUSIC")).isEmpty());
}

TEST_F(SyncEngineTest, ADeletionThePlayerRefusesIsAFailure)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    ASSERT_TRUE(engine->RunToEnd(false).Succeeded());
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    // The refusal is set up after the first sync, so it meets only the deletion. A file that
    // cannot be deleted ends the sync the same way as a failed copy and is listed with its full
    // path.
    copier.refuseRemoving = {QStringLiteral("stale.mp3")};
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::CopyFailed);
    EXPECT_EQ(result.Failed, 1);
    EXPECT_EQ(result.Message.Details,
              QStringList{QStringLiteral("Could not delete ") + music(QStringLiteral("stale.mp3"))
                          + QStringLiteral(": unknown error")});
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Sync Incomplete!")));
}

TEST_F(SyncEngineTest, AWindowListsTwentyFailuresTheMessageKeepsThemAll)
{
    std::vector<const TrackInfo *> tracks;
    for (int i = 0; i < 23; ++i) {
        const TrackInfo &t = track(QStringLiteral("f%1.mp3").arg(i), 100, QStringLiteral("F"), QString::number(i));
        copier.failNames.insert(QStringLiteral("F - %1.mp3").arg(i));
        tracks.push_back(&t);
    }
    // The number of tracks is only known at run time and select takes a fixed list, so the keys
    // are gathered here.
    QStringList keys;
    for (const TrackInfo *t : tracks)
        keys.append(t->Key);
    ASSERT_TRUE(mobile->Add(keys));
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Failed, 23);
    EXPECT_EQ(result.Message.Details.size(), 23);
    const QStringList shown = result.Message.ShownText(SyncMessage::kShownDetails).split(QStringLiteral("\r\n"));
    // Two lines of heading, twenty failures and one line for the remainder: 23 - 20 leaves the "3
    // more".
    EXPECT_EQ(shown.size(), 2 + 20 + 1);
    EXPECT_EQ(shown.back(), QStringLiteral("... and 3 more."));
    // A limit of -1 means no limit: all 23 failures follow the two heading lines, and there is no
    // closing line.
    EXPECT_EQ(result.Message.ShownText(-1).split(QStringLiteral("\r\n")).size(), 2 + 23);
}

// One row of the deletion guard: how many files the sync would delete, how many would stay, and
// whether the user has to be asked first.
struct GuardCase {
    int stale;
    int kept;
    bool asks;
};

// Peers' users lost whole cards to a sync with a wrong selection.
TEST_F(SyncEngineTest, ALargeDeletionAsksFirstAndNoMeansNothingChanges)
{
    // Either limit is enough by itself. 3 of 5 is over half though far below a hundred, while 101
    // of 251 is only 40 percent but over a hundred. Exactly half and exactly a hundred pass
    // without a question.
    const GuardCase cases[] = {
        {1, 2, false},    // a third of the files
        {2, 2, false},    // half
        {3, 2, true},     // more than half
        {100, 150, false},
        {101, 150, true}, // more than a hundred
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stale << " of " << c.stale + c.kept);
        // Starts each case with an empty MUSIC folder, since files kept by the case before would
        // change the share to be deleted.
        ASSERT_TRUE(QDir(point + QStringLiteral("/MUSIC")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(point + QStringLiteral("/MUSIC")));
        // The kept files are playlists, which the sync never deletes but does count among the
        // files on the player.
        for (int i = 0; i < c.kept; ++i)
            writeBytes(music(QStringLiteral("keep%1.m3u").arg(i)), "keep");
        for (int i = 0; i < c.stale; ++i)
            writeBytes(music(QStringLiteral("stale%1.mp3").arg(i)), "stale");
        view.questions.clear();
        // With the answer set to no, a question that should not have come would show as a refused
        // sync in the cases that expect none.
        view.confirm = false;

        const SyncResult refused = engine->RunToEnd(false);
        EXPECT_EQ(view.questions.size(), c.asks ? 1 : 0);
        EXPECT_EQ(refused.Ending, c.asks ? SyncResult::End::DeletionRefused : SyncResult::End::Complete);
        EXPECT_EQ(refused.Deleted, c.asks ? 0 : c.stale);
        if (!c.asks)
            continue;
        EXPECT_TRUE(view.questions.front().startsWith(
            QStringLiteral("This sync would delete %1 files of the %2 files").arg(c.stale).arg(c.stale + c.kept)));
        // A refusal stops the sync before the first deletion, so the full number of files is still
        // there, and the controls are unlocked again.
        EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")).size(), c.stale + c.kept);
        EXPECT_EQ(view.locks.back(), true);

        view.confirm = true;
        EXPECT_EQ(engine->RunToEnd(false).Deleted, c.stale);
        EXPECT_EQ(filesBelow(point + QStringLiteral("/MUSIC")).size(), c.kept);
    }
}

// The sync runs on a thread of its own; the mobile library is this thread's. The card check
// (which may ask about a new card) runs here, and a swapped card stops the sync before any copy.
TEST_F(SyncEngineTest, TheCardIsCheckedOnTheMobileLibrarysThread)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    std::vector<QThread *> askedOn;
    // Returning false turns the new card down. The thread is noted on each call, so the comparison
    // below also proves that the question came exactly once.
    mobile->SetCardQuestion([&] {
        askedOn.push_back(QThread::currentThread());
        return false;
    });
    // Swapped while the deletion question is open: the deletions go on, the copies do not.
    view.onQuestion = [this] { player->card().serial = QStringLiteral("5678"); };
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::MediaLost);
    EXPECT_EQ(askedOn, std::vector<QThread *>{QThread::currentThread()});
    // An empty player shows both halves: the stale file was deleted, and the selected track was
    // not copied to the swapped card.
    EXPECT_TRUE(filesBelow(point).isEmpty()) << filesBelow(point).join(QLatin1Char(' ')).toStdString();
}

// The free space the sync reads before each copy reaches the mobile library before the copy.
TEST_F(SyncEngineTest, FreeSpaceReadBetweenFilesReachesTheMobileLibrary)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    select({&a, &b});
    // The first copy leaves less room than the sync saw at its start.
    copier.afterCopy = [this](const QString &) { player->card().stats.freeBytes = 30LL * 1024 * 1024; };
    // Holding the second copy keeps the sync between the reading of the free space and its end,
    // where the value can be looked at.
    copier.holdName = QStringLiteral("Bob - Two.mp3");
    // Start returns while the sync is still working, unlike RunToEnd, which would leave no chance
    // to look at the library in between.
    ASSERT_TRUE(engine->Start(false));
    ASSERT_TRUE(copier.hold.WaitHeld());
    EXPECT_EQ(mobile->Player().RemoteFreeSpace, 30.0 * 1024 * 1024);
    // The held copy has to be let go before waiting, or the sync would never end.
    copier.hold.Release();
    ASSERT_TRUE(waitUntil([this] { return !engine->Running(); }, 60000));
    EXPECT_EQ(engine->LastResult().Copied, 2);
}

TEST_F(SyncEngineTest, CancelWhileAskedDeletesNothing)
{
    writeBytes(music(QStringLiteral("stale.mp3")), "stale");
    // One stale file out of one is more than half, so the question comes up. Cancelling from
    // inside it must win over whatever answer the view then gives.
    view.onQuestion = [this] { engine->Cancel(); };
    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::Canceled);
    EXPECT_TRUE(QFileInfo::exists(music(QStringLiteral("stale.mp3"))));
}

// A killed run leaves its temporary copy; the next sync removes it and counts it nowhere.
TEST_F(SyncEngineTest, LeftoversOfAKilledRunAreRemovedNotCounted)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    select({&a});
    ASSERT_TRUE(engine->RunToEnd(false).Succeeded());
    // The first number in the name is a process id. This one lies above the highest id Linux hands
    // out, so no running process can own the file.
    const QString dead = music(QStringLiteral(".velmora-partial-2147483646-3"));
    // Our own process id counts as a leftover too: when a sync begins, none of this process's
    // copies can still be under way.
    const QString mine = music(QStringLiteral(".velmora-partial-%1-9").arg(QCoreApplication::applicationPid()));
    const QString alive = music(QStringLiteral(".velmora-partial-1-1"));  // init never goes away
    // Without a process id in the name, nothing tells whose file it is, so it is left alone.
    const QString other = music(QStringLiteral(".velmora-partial-x"));
    for (const QString &path : {dead, mine, alive, other})
        writeBytes(path, QByteArray(4096, 'p'));

    const SyncResult result = engine->RunToEnd(false);
    EXPECT_EQ(result.Ending, SyncResult::End::NothingToSync);
    // Only the first two are leftovers. They are removed without entering the deletion count, so
    // no question comes up and the sync still ends with nothing to do.
    EXPECT_EQ(result.Plan.leftovers.size(), 2);
    EXPECT_TRUE(view.questions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(alive));
    EXPECT_TRUE(QFileInfo::exists(other));
}

// Sets up one file for each kind of step: the first track is missing, the second has a copy of 10
// bytes instead of 6000, the third has a copy an hour too new, and stale.mp3 belongs to no track.
TEST_F(SyncEngineTest, DryRunPlansEverythingAndChangesNothing)
{
    const TrackInfo &a = track(QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = track(QStringLiteral("b.mp3"), 6000, QStringLiteral("Bob"), QStringLiteral("Two"));
    const TrackInfo &c = track(QStringLiteral("c.mp3"), 7000, QStringLiteral("Cy"), QStringLiteral("Three"));
    writeBytes(music(QStringLiteral("Bob - Two.mp3")), QByteArray(10, 'x'));
    ASSERT_TRUE(QFile::copy(c.FileName(), music(QStringLiteral("Cy - Three.mp3"))));
    ASSERT_TRUE(FileSystem::SetModificationTime(music(QStringLiteral("Cy - Three.mp3")), mtimeOf(c.FileName()) + 3'600'000'000'000));
    writeBytes(music(QStringLiteral("stale.mp3")), QByteArray(300, 's'));
    select({&a, &b, &c});
    const QStringList before = filesBelow(point);
    const qint64 cTime = mtimeOf(music(QStringLiteral("Cy - Three.mp3")));

    const SyncResult result = engine->RunToEnd(false, true);
    EXPECT_EQ(result.Ending, SyncResult::End::DryRun);
    EXPECT_TRUE(result.Succeeded());
    // The order is deletions, copies, replacements, times, then the summary. Its sizes are bytes
    // divided by 1024: 300 gives 0.29, 5000 gives 4.88 and 6000 gives 5.86. The time to be set has
    // a line of its own but does not appear in the summary.
    EXPECT_EQ(result.Plan.Lines(),
              (QStringList{QStringLiteral("delete ") + music(QStringLiteral("stale.mp3")) + QStringLiteral(" (300 bytes)"),
                           QStringLiteral("copy ") + a.FileName() + QStringLiteral(" -> ") + music(QStringLiteral("Ann - One.mp3"))
                               + QStringLiteral(" (5000 bytes)"),
                           QStringLiteral("replace ") + music(QStringLiteral("Bob - Two.mp3"))
                               + QStringLiteral(" (10 bytes -> 6000 bytes) from ") + b.FileName(),
                           QStringLiteral("set time ") + music(QStringLiteral("Cy - Three.mp3")),
                           QStringLiteral("Delete: 1 file (0.29 Kb)   Copy: 1 file (4.88 Kb)   Replace: 1 file (5.86 Kb)")}));
    EXPECT_EQ(filesBelow(point), before);
    EXPECT_EQ(mtimeOf(music(QStringLiteral("Cy - Three.mp3"))), cTime);
    EXPECT_EQ(copier.copies, 0);
    EXPECT_EQ(copier.flushes, 0);
    EXPECT_EQ(view.shown, 0);
    EXPECT_TRUE(view.locks.empty());
    EXPECT_FALSE(engine->Running());

    // The sync itself shows the same plan before deleting.
    const SyncResult done = engine->RunToEnd(false);
    // The dry run is worth something only if the real sync arrives at the same plan, so its
    // summary is compared word for word before the counts.
    EXPECT_EQ(view.plans, QStringList{result.Plan.Summary()});
    EXPECT_EQ(done.Deleted, 1);
    EXPECT_EQ(done.Copied, 1);
    EXPECT_EQ(done.Replaced, 1);
    EXPECT_EQ(done.TimesSet, 1);
}

TEST(CopyCounters, SixtyFourBitTotalsAndBarLimits)
{
    CopyCounters counters;
    const qint64 gib = 1024LL * 1024 * 1024;
    // Three GiB do not fit into a signed 32-bit integer, so a narrower total anywhere in the sum
    // would show up here.
    counters.Completed(3 * gib);
    counters.Transferred(gib / 2);
    EXPECT_EQ(counters.BytesCopied, 3 * gib + gib / 2);
    // 3.5 of 7 GiB is 500 thousandths. PercText takes no total of its own and goes by the one
    // given here, so BarValue has to be called first.
    EXPECT_EQ(counters.BarValue(7 * gib), 500);
    EXPECT_EQ(counters.PercText(), QStringLiteral("50%"));
    // Past the total: the bar stays, the percentage follows.
    counters.Completed(5 * gib);
    EXPECT_EQ(counters.BarValue(7 * gib), std::nullopt);
    EXPECT_EQ(counters.PercText(), QStringLiteral("114%"));
    // Nothing to measure against: no division, the bar stays.
    EXPECT_EQ(counters.BarValue(0), std::nullopt);
}

TEST(TransferRate, UnknownForFourTicksThenRemainingTime)
{
    // The expected texts depend on the number format, so the locale is fixed for this test. The
    // checks are EXPECTs, which do not leave the test on failure, so the line that restores the
    // locale is still reached.
    QLocale::setDefault(QLocale::c());
    TransferRate rate;
    rate.Reset();
    QStringList lines;
    for (int tick = 1; tick <= 5; ++tick)
        lines.append(rate.Tick(1024 * 1024 * tick, tick, 1024 * 1024 * 65));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("Transfer Rate: 1024 Kb/s   Remaining: Unknown"));
    // 60 MiB left at 1 MiB/s.
    EXPECT_EQ(lines[4], QStringLiteral("Transfer Rate: 1024 Kb/s   Remaining: 00:01:00"));
    QLocale::setDefault(QLocale::system());
}

TEST(TransferRate, AverageSkipsEmptySamplesAndNeverDividesByZero)
{
    TransferRate rate;
    // With no samples yet the average is 1 and not 0, so it can be used as a divisor. The zero
    // itself is not stored: the 100 that follows gives an average of exactly 100.
    EXPECT_EQ(rate.AverageRate(0), 1);
    EXPECT_EQ(rate.AverageRate(100), 100);
    EXPECT_EQ(rate.AverageRate(0), 100);
    EXPECT_EQ(rate.AverageRate(301), 200);  // 200.5, ties to even
    // The ring holds ten samples: eleven readings of 10 push the 100 and the 301 out.
    for (int i = 0; i < TransferRate::kSamples; ++i)
        rate.AverageRate(10);
    EXPECT_EQ(rate.AverageRate(10), 10);
    // No time elapsed gives a rate of 0 without dividing.
    EXPECT_EQ(TransferRate::CurrentRate(1000, 0), 0);
    EXPECT_EQ(TransferRate::CurrentRate(5, 2), 2);  // 2.5 rounds to even
}

TEST(SyncEngine, CompletionTextSurvivesAZeroClock)
{
    QLocale::setDefault(QLocale::c());
    // 5 MiB in 2.5 seconds is 2 MiB per second.
    EXPECT_EQ(SyncEngine::CompletionText(2.5, 1048576 * 5).toStdString(),
              "Sync Complete!\r\nDone in 2.5 seconds.\r\nRate = 2 Mb/s");
    // With zero seconds there is no meaningful rate, so only the text in front of the figure is
    // checked.
    const QString zero = SyncEngine::CompletionText(0, 4096);
    EXPECT_TRUE(zero.startsWith(QStringLiteral("Sync Complete!\r\nDone in 0 seconds.\r\nRate = ")));
    QLocale::setDefault(QLocale::system());
}

} // namespace
